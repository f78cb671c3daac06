/*
 * Builds a small word database from source texts and writes call records as strings. Every file
 * goes to the temporary folder as given, while its words are taken from a converted copy in
 * memory. The finder later opens the files from disk, so a test may change or delete them after
 * they are recorded.
 */
#include "tests/search/CallFixture.h"

#include <map>

#include "Utils/Message.h"
#include "Utils/SourceText.h"
#include "analysis/LanguageScanners.h"

namespace trovine::testing {

// The database is opened inside dir_, so dir_ must stay declared before database_ in the class.
CallFixture::CallFixture(const std::vector<SourceFile>& files, Analysis analysis)
    : analysis_(analysis), database_(WordIndex::Open(dir_ / "db")) {
    for (const SourceFile& file : files) {
        Add(file);
    }
}

std::string CallFixture::Add(const SourceFile& file) {
    const std::string path = dir_.Write(file.name, file.text);
    const std::uint16_t number = database_->RegisterFile(path);
    std::string text = file.text;
    ToSourceText(text);
    std::map<std::string, CategoryFlags> words;
    try {
        const HandlerFactory handlers = HandlerFactoryFor(analysis_);
        for (auto scanner = handlers(path, text); scanner->hasToken(); scanner->next()) {
            // Merges all occurrences of a word, so each word yields one item per file.
            words[std::string(scanner->word())] |= scanner->flags();
        }
    } catch (const MessageException&) {
        // The words before the error stay recorded.
    }
    for (const auto& [word, flags] : words) {
        database_->AddItem(word, ItemRecord{number, 1, 0, flags});
    }
    return path;
}

std::string CallFixture::Describe(const Anything& record) const {
    Anything r = record;
    std::string file = r.at("file").asString();
    // Cuts off the random folder name, so that expected lines can be fixed strings.
    if (file.starts_with(dir_.path())) {
        file.erase(0, dir_.path().size());
    }
    const std::string context = r.at("context").asString();
    const std::string contextPart =
        context.empty() ? "[]" : "[" + context + "@" + r.at("contextLine").asString() + "]";
    return file + ":" + r.at("line").asString() + " " + contextPart + " " +
           r.at("text").asString() + " => " + r.at("receiver").asString() + " : '" +
           r.at("typeReceiver").asString() + "' : " + r.at("typeNameReceiver").asString();
}

std::vector<std::string> CallFixture::DescribeAll(const Anything& records) const {
    std::vector<std::string> lines;
    Anything all = records;
    for (int i = 0; i < all.size(); ++i) {
        lines.push_back(Describe(all.at(i)));
    }
    return lines;
}

}  // namespace trovine::testing
