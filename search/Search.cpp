#include "search/Search.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

#include "Utils/ErrorReport.h"
#include "Utils/Message.h"
#include "Utils/ResultSlot.h"
#include "Utils/SourceText.h"
#include "Utils/TextUtil.h"
#include "analysis/EndContextWords.h"
#include "index/WordMatch.h"
#include "scan/DirectoryWalker.h"

namespace trovine {
namespace {

constexpr std::size_t kMaxItemText = 200;

bool StartsSearch(char c) {
    return IsIdentifierChar(c) || c == '*';
}

std::string ItemText(const char* lineStart, const char* textEnd) {
    std::string line = FirstLineEllipsis(
        std::string_view(lineStart, static_cast<std::size_t>(textEnd - lineStart)), kMaxItemText);
    line.erase(0, line.find_first_not_of(" \t\v\f"));
    return line;
}

// The items of one file, with the keys they are sorted by: the file is the same for
// all, so a context text (an index into contexts, 0 for none) and a line.
struct FileItemsFound {
    struct Key {
        std::size_t context;
        std::int32_t line;
    };
    std::vector<Occurrence> items;
    std::vector<Key> keys;
    std::vector<std::string> contexts{std::string()};
};

// Makes the item records of one file. What many of its items hold (the word, the path,
// the context of one definition and its line) is made once and shared: the scalar of an
// Anything never changes, so items may share its body. One thread uses a maker and the
// items it made at a time, since the counts of shared bodies are not atomic.
class FileItemMaker {
public:
    FileItemMaker(std::string_view word, const std::string& path, FileItemsFound& found)
        : pattern_(std::string(word)), file_(path), found_(found) {}

    void Add(const SourceScanner& handler, const char* textEnd, CategoryFlags flags) {
        // Every slot is new: appended under its name, without looking for it first.
        Anything item;
        item.append(pattern_, "pattern");
        item.append(file_, "file");
        std::size_t context = 0;
        if (handler.contextStart() != nullptr && handler.contextEnd() != nullptr) {
            noteContext(handler);
            item.append(context_, "context");
            item.append(contextLine_, "contextLine");
            context = found_.contexts.size() - 1;
        }
        item.append(Anything(ItemText(handler.lineStart(), textEnd)), "text");
        item.append(Anything(handler.line()), "line");
        found_.items.push_back({std::move(item), flags});
        found_.keys.push_back({context, handler.line()});
    }

private:
    void noteContext(const SourceScanner& handler) {
        if (handler.contextStart() != contextStart_ || handler.contextEnd() != contextEnd_) {
            contextStart_ = handler.contextStart();
            contextEnd_ = handler.contextEnd();
            found_.contexts.push_back(handler.contextDisplayText());
            context_ = Anything(found_.contexts.back());
            contextLine_ = Anything(handler.contextLine());  // the line of the context's start
        }
    }

    const Anything pattern_;
    const Anything file_;
    FileItemsFound& found_;
    const char* contextStart_ = nullptr;
    const char* contextEnd_ = nullptr;
    Anything context_;
    Anything contextLine_;
};

// A slot's value; the handle is a copy, sharing the item's body, because reading a
// slot goes through the same accessor that may append one.
std::string SlotText(Anything item, std::string_view name) {
    return item.isDefined(name) ? item.at(name).asString() : std::string();
}

std::int32_t SlotNumber(Anything item, std::string_view name) {
    return item.isDefined(name) ? item.at(name).asLong() : 0;
}

}  // namespace

CategoryFlags CategoryMaskOf(bool code, bool strings, bool comments, bool level0) {
    return (code ? FlagCode : 0) | (strings ? FlagStrings : 0) | (comments ? FlagComments : 0) |
           (level0 ? FlagLevel0 : 0);
}

CategoryFlags CheckedCategoryMask(bool code, bool strings, bool comments, bool level0) {
    const bool all = !code && !strings && !comments;
    return CategoryMaskOf(code || all, strings || all, comments || all, level0);
}

std::string_view SearchText(std::string_view typed) {
    const auto start = std::find_if(typed.begin(), typed.end(), StartsSearch);
    return typed.substr(static_cast<std::size_t>(start - typed.begin()));
}

std::vector<std::string> IndexWords(WordDatabase& database, std::string_view typed,
                                    CategoryFlags mask, std::size_t limit) {
    std::vector<std::string> words;
    database.StartWordEnumeration(SearchText(typed), mask);
    std::string word;
    while ((limit == 0 || words.size() < limit) && database.NextWord(word)) {
        words.push_back(word);
    }
    return words;
}

ItemQuery FileQuery(std::string_view word, CategoryFlags mask) {
    ItemQuery query;
    query.word = std::string(word);
    query.includeCode = (mask & FlagCode) != 0;
    query.includeStrings = (mask & FlagStrings) != 0;
    query.includeComments = (mask & FlagComments) != 0;
    query.includeLevel0 = true;
    query.includeNested = true;
    return query;
}

std::vector<std::string> FileList(WordDatabase& database, std::string_view word, CategoryFlags mask,
                                  std::string_view wildcards) {
    std::vector<std::string> files;
    VisitFileList(database, word, mask, wildcards,
                  [&files](std::string_view path) { files.emplace_back(path); });
    return files;
}

void VisitFileList(WordDatabase& database, std::string_view word, CategoryFlags mask,
                   std::string_view wildcards,
                   const std::function<void(std::string_view path)>& visit) {
    database.VisitItems(FileQuery(word, mask), [&](std::string_view path, CategoryFlags) {
        if (MatchesWildcardList(path, wildcards)) {
            visit(path);
        }
    });
}

namespace {

FileItemsFound FindFileItems(const std::string& path, std::string_view word, CategoryFlags mask,
                             const HandlerFactory& handlers) {
    std::string& text = ThreadTextBuffer();
    const ReleaseWhenLarge release(text);
    if (!ReadSourceText(text, path)) {
        TakePendingErrors();  // an unreadable file simply has no items
        text.clear();
    }
    FileItemsFound found;
    try {
        const std::unique_ptr<SourceScanner> handler = handlers(path, text);
        handler->passTextWithout(word);
        const char* textEnd = text.data() + text.size();
        FileItemMaker maker(word, path, found);
        for (; handler->hasToken(); handler->next()) {
            if (handler->word() != word) {
                continue;
            }
            if (const CategoryFlags flags = handler->flags(); MatchesCategoryMask(mask, flags)) {
                maker.Add(*handler, textEnd, flags);
            }
        }
    } catch (const MessageException& e) {
        RaiseMessage(FormatText("%s: error: %s", path.c_str(), e.text().c_str()));
    }
    return found;
}

// SortItems for the items of one file, by the keys noted when they were found.
std::vector<Occurrence> SortedByKeys(FileItemsFound& found) {
    std::vector<std::size_t> order(found.items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&found](std::size_t a, std::size_t b) {
        const FileItemsFound::Key& left = found.keys[a];
        const FileItemsFound::Key& right = found.keys[b];
        if (left.context != right.context) {
            if (const int context =
                    found.contexts[left.context].compare(found.contexts[right.context]);
                context != 0) {
                return context < 0;
            }
        }
        return left.line < right.line;
    });
    std::vector<Occurrence> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) {
        sorted.push_back(std::move(found.items[i]));
    }
    return sorted;
}

}  // namespace

std::vector<Occurrence> CollectFileItems(const std::string& path, std::string_view word,
                                         CategoryFlags mask, const HandlerFactory& handlers) {
    return FindFileItems(path, word, mask, handlers).items;
}

namespace {

struct FileItems {
    std::vector<Occurrence> items;
    std::string failure;
};

FileItems SortedFileItems(const std::string& path, std::string_view word, CategoryFlags mask,
                          const HandlerFactory& handlers) {
    FileItems result;
    try {
        FileItemsFound found = FindFileItems(path, word, mask, handlers);
        result.items = SortedByKeys(found);
    } catch (const MessageException& e) {
        result.failure = e.text();
    }
    return result;
}

}  // namespace

void CollectItemsOfFiles(const std::vector<std::string>& files, std::string_view word,
                         CategoryFlags mask, const HandlerFactory& handlers, unsigned threads,
                         const FileItemsSink& found, const FileFailureSink& failed) {
    const auto deliver = [&](const std::string& file, FileItems& result) {
        if (result.failure.empty()) {
            found(file, result.items);
        } else {
            failed(result.failure);
        }
    };
    if (threads == 0) {
        for (const std::string& file : files) {
            FileItems result = SortedFileItems(file, word, mask, handlers);
            deliver(file, result);
        }
        return;
    }
    // The handlers read this list on first use; read it here, before any worker runs.
    IsEndContextWord("");
    std::vector<ResultSlot<FileItems>> results(files.size());
    std::atomic<std::size_t> next{0};
    // Reads and sorts the next file not taken yet; false when every file is taken.
    const auto workOnNext = [&] {
        const std::size_t n = next++;
        if (n >= files.size()) {
            return false;
        }
        results[n].Fill([&] { return SortedFileItems(files[n], word, mask, handlers); });
        return true;
    };
    // The calling thread is one of the threads: while the file due next is not ready, it
    // works on others instead of waiting, so no core idles and threads rarely switch.
    std::vector<std::jthread> workers;
    for (unsigned i = 1; i < threads; ++i) {
        workers.emplace_back([&] {
            while (workOnNext()) {
            }
        });
    }
    for (std::size_t n = 0; n < files.size(); ++n) {
        while (!results[n].Filled() && workOnNext()) {
        }
        FileItems result = results[n].Take();
        deliver(files[n], result);
    }
}

void SortItems(std::vector<Occurrence>& items) {
    // Each item's keys are read once: reading a slot copies its text.
    struct Keyed {
        std::string context;
        std::string file;
        std::int32_t line;
        Occurrence occurrence;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (Occurrence& occurrence : items) {
        keyed.push_back({SlotText(occurrence.item, "context"), SlotText(occurrence.item, "file"),
                         SlotNumber(occurrence.item, "line"), std::move(occurrence)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int context = a.context.compare(b.context); context != 0) {
            return context < 0;
        }
        if (const int file = a.file.compare(b.file); file != 0) {
            return file < 0;
        }
        return a.line < b.line;
    });
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = std::move(keyed[i].occurrence);
    }
}

}  // namespace trovine
