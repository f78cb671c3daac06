// The search core shared by the front ends: what the index list shows for a typed text,
// the files the file view lists for a word, and the occurrences (items) that expanding
// a file shows, in the item list's order. No window system here: trv prints these, the
// GUI fills its lists from them, and tests check them directly.
//
// Items are Anything arrays with the named slots, in this order: "pattern" (the word as
// written), "file" (full path), "context" and "contextLine" (only when the language
// handler reports an enclosing definition: its display text, the handler's
// contextDisplayText, in which every run of white space (and, in C, C++ and Java, every
// comment) is one blank, and the line it starts on),
// "text" (the source line, cut at its line end, at most 200 characters with "..." for a
// longer one, leading white space removed) and "line" (1-based). Files are read as
// their source text (Utils/SourceText.h). Each item comes with the category flags of its
// occurrence.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "anything/Anything.h"
#include "index/WordDatabase.h"
#include "scan/ScanDriver.h"

namespace trovine {

// The category mask of the main window's check boxes.
CategoryFlags CategoryMaskOf(bool code, bool strings, bool comments, bool level0);
// The same for a front end whose code, strings and comments may all be left unchecked
// (trv's options): none of them checked means all three, as the main window never has
// all three unchecked.
CategoryFlags CheckedCategoryMask(bool code, bool strings, bool comments, bool level0);

// The prefix or pattern searched for a typed text: the text from its first letter,
// digit, "*" or "_" on ("" when it has none).
std::string_view SearchText(std::string_view typed);

// The words of the index list for a typed text: the database's words from the first
// one not below the prefix (or, with "*", the words matching the pattern) that pass
// mask, at most limit of them (0: no limit). A full rescan that is due runs first.
std::vector<std::string> IndexWords(WordDatabase& database, std::string_view typed,
                                    CategoryFlags mask, std::size_t limit);

// The query that lists the files of word: code, strings and comments as mask selects
// them; level 0 and nested both included (mask's level-0 bit narrows only the items).
ItemQuery FileQuery(std::string_view word, CategoryFlags mask);

// The files of the file view for word: the database's listing in its order (newest
// item first), kept when wildcards selects the file's name. Not de-duplicated.
std::vector<std::string> FileList(WordDatabase& database, std::string_view word, CategoryFlags mask,
                                  std::string_view wildcards);
// Calls visit with each path of FileList, in its order, without copying the paths; a
// path is valid during its call only.
void VisitFileList(WordDatabase& database, std::string_view word, CategoryFlags mask,
                   std::string_view wildcards,
                   const std::function<void(std::string_view path)>& visit);

struct Occurrence {
    Anything item;
    CategoryFlags flags = 0;  // the occurrence's own flags from its language handler
};

// The occurrences of word in the file at path whose flags pass mask, exact case, in
// the order the handler finds them. A file that cannot be read has none. A handler
// failure raises "<path>: error: <message>".
std::vector<Occurrence> CollectFileItems(const std::string& path, std::string_view word,
                                         CategoryFlags mask, const HandlerFactory& handlers);

// The occurrences of word in each of files (CollectFileItems, then SortItems), read and
// split on up to threads threads, the calling thread among them (0 or 1: on the calling
// thread alone). On the calling thread, in the order of files, each file's items go to
// found, or its failure's message to failed. The handler factory must be safe to call
// from several threads.
using FileItemsSink = std::function<void(const std::string& file, std::vector<Occurrence>& items)>;
using FileFailureSink = std::function<void(const std::string& message)>;
void CollectItemsOfFiles(const std::vector<std::string>& files, std::string_view word,
                         CategoryFlags mask, const HandlerFactory& handlers, unsigned threads,
                         const FileItemsSink& found, const FileFailureSink& failed);

// Sorts as the item list shows a file's occurrences: by "context" (missing counts as
// empty), then "file", then "line"; texts byte-wise. Equal items keep their order.
void SortItems(std::vector<Occurrence>& items);

}  // namespace trovine
