// Runs the call finder, in both analyses, over the fuzzed bytes as the only file of a
// database that lists that file for every word (as a class definition too, so member and global
// lookups read it as well), and aborts when a search breaks what must always hold: the only errors
// are the tokenizer's and the context tracker's messages, and every record has its nine slots with
// a line inside the text, the searched word, and a type name that is the type text's name.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Utils/Message.h"
#include "analysis/EndContextWords.h"
#include "analysis/TypeText.h"
#include "search/CallFinder.h"

namespace trovine {
namespace {

// A database of one file that holds every word, at every level, as a class definition.
class OneFileDatabase final : public WordDatabase {
public:
    explicit OneFileDatabase(std::string path) : path_(std::move(path)) {}

    std::unique_ptr<ItemList> ListItemsOf(std::string_view word, bool, bool, bool, bool) override {
        return ListCodeItemsOf(word, false);
    }
    std::unique_ptr<ItemList> ListItems(const ItemQuery& query) override {
        return ListCodeItemsOf(query.word, false);
    }
    void ListFiles(std::vector<std::string>& files, const ItemQuery& query) override {
        ListCodeFilesOf(files, query.word, false);
    }
    void ScanFile(const std::string&) override {}
    void ScanDirectories(const std::string&, const std::string&) override {}
    std::unique_ptr<ItemList> ListCodeItemsOf(std::string_view word, bool) override {
        auto list = std::make_unique<ItemList>();
        if (!word.empty()) {
            ItemListEntry entry;
            entry.path = path_;
            entry.flags = FlagCode | FlagLevel0 | FlagNested | FlagClassName | FlagClassDefinition;
            list->push_back(entry);
        }
        return list;
    }
    void ListCodeFilesOf(std::vector<std::string>& files, std::string_view word,
                         bool level0Only) override {
        files.clear();
        const std::unique_ptr<ItemList> items = ListCodeItemsOf(word, level0Only);
        for (const ItemListEntry& entry : *items) {
            files.push_back(entry.path);
        }
    }
    const std::string& GetDatabasePath() const override { return path_; }
    std::uint64_t StartWordEnumeration(std::string_view, CategoryFlags) override { return 0; }
    bool NextWord(std::string&) override { return false; }
    const std::string& GetDirectories() const override { return empty_; }
    int SetDirectories(const std::string&) override { return 0; }
    int RequestRescan() override { return 0; }
    void RescanChanged() override {}
    const std::string& GetWildcards() const override { return empty_; }
    int SetWildcards(const std::string&) override { return 0; }
    void GetFiles(std::vector<std::string>& files) override { files = {path_}; }

private:
    std::string path_;
    std::string empty_;
};

bool IsExpectedError(const std::string& text) {
    return text == "unexpected end of file" || text == "invalid internal state" ||
           text.starts_with("newline in constant at line ");
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Up to three distinct identifiers of the text, in order, and "f".
std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words = {"f"};
    for (std::size_t i = 0; i < text.size() && words.size() < 4;) {
        if (!IsIdentifierStart(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() &&
               (IsIdentifierStart(text[end]) || (text[end] >= '0' && text[end] <= '9'))) {
            ++end;
        }
        const std::string word(text.substr(i, end - i));
        if (std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
        i = end;
    }
    return words;
}

void CheckRecords(Anything records, const std::string& word, std::string_view text,
                  Analysis analysis) {
    const int lines = 2 + static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                           std::count(text.begin(), text.end(), '\r'));
    for (int i = 0; i < records.size(); ++i) {
        Anything record = records.at(i);
        if (record.size() != 9) {
            Fail("a record without its nine slots");
        }
        const int line = record.at("line").asLong();
        if (line < 1 || line > lines) {
            Fail("a line outside the text");
        }
        if (record.at("memberName").asString() != word) {
            Fail("a record of another word");
        }
        const std::string type = record.at("typeReceiver").asString();
        const std::string name = record.at("typeNameReceiver").asString();
        const std::optional<std::string> expected =
            type == kUnknownValue ? std::nullopt : TypeNameOf(type, analysis);
        if (name != expected.value_or("")) {
            Fail("a type name that is not the type's");
        }
    }
}

}  // namespace
}  // namespace trovine

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    trovine::SetEndContextWords({"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trovine;
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("trovine-calls-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    static unsigned long counter = 0;
    // A new file per input: the file text cache keeps what it has read.
    const std::string path = (folder / (std::to_string(counter++) + ".cpp")).string();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(size));

    OneFileDatabase database(path);
    DatabaseClassFileLocator locator(database);
    for (const std::string& word : WordsOf(text)) {
        for (const Analysis analysis : {Analysis::Classic, Analysis::Modern}) {
            CallFinder finder(database, locator, analysis);
            Anything records;
            try {
                finder.findCalls(records, word);
                finder.locateClassDefinition(word);
            } catch (const MessageException& e) {
                if (!IsExpectedError(e.text()) || finder.failedFile() != path) {
                    Fail("unexpected error: " + e.text());
                }
            }
            CheckRecords(records, word, text, analysis);
        }
    }
    std::filesystem::remove(path);
    return 0;
}
