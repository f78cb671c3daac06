// WordDatabase: the word index of one database folder, as the user interface and the
// command-line front end use it: which words begin with some letters (or match a
// pattern with "*") in some categories, and in which files a word occurs. It is used
// from one thread only. OpenWordDatabase opens (or creates) the database; the caller
// owns the result, and destroying it saves what changed.
//
// Listings return an ItemList that the caller owns. StartWordEnumeration must come
// before NextWord; a save ends a running enumeration. Failures raise MessageException.
//
// The concrete database, with what a scan needs, is WordIndex (index/WordIndex.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Utils/CategoryFlags.h"

namespace trovine {

class Scanner;

// Selects the items of one word to list.
struct ItemQuery {
    std::string word;
    bool includeCode = true;
    bool includeComments = false;
    bool includeStrings = false;
    bool includeLevel0 = true;
    bool includeNested = true;
};

// One file of a word listing. The empty fields are filled in by the item list view.
struct ItemListEntry {
    std::string path;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::int32_t number = 0;
    std::string text;
    std::string context;
    CategoryFlags flags = 0;
};

using ItemList = std::vector<ItemListEntry>;
// What VisitItems calls for each entry of a listing.
using ItemVisitor = std::function<void(std::string_view path, CategoryFlags flags)>;

class WordDatabase {
public:
    virtual ~WordDatabase() = default;

    // ListItems of {word, code, strings, comments, level 0 on, nested = !level0Only}.
    virtual std::unique_ptr<ItemList> ListItemsOf(std::string_view word, bool code, bool strings,
                                                  bool comments, bool level0Only) = 0;
    // One entry per item of the word that passes the query and whose file is still in
    // the file table, newest item first. An unknown or empty word gives an empty list.
    // A full rescan that is due runs first.
    virtual std::unique_ptr<ItemList> ListItems(const ItemQuery& query) = 0;
    // Replaces files with the paths of ListItems(query), in its order.
    virtual void ListFiles(std::vector<std::string>& files, const ItemQuery& query) = 0;
    // Calls visit with the path and the flags of each entry of ListItems(query), in its
    // order; a path is valid during its call only. A database that can do it without
    // making the list overrides this.
    virtual void VisitItems(const ItemQuery& query, const ItemVisitor& visit) {
        const std::unique_ptr<ItemList> items = ListItems(query);  // lives through the loop
        for (const ItemListEntry& entry : *items) {
            visit(entry.path, entry.flags);
        }
    }
    // Says that the items of many words are about to be listed (the calls of a method
    // look up many names): a database may then read its items into memory at once
    // instead of item by item.
    virtual void ExpectManyLookups() {}
    // Scanning is provided by the installed Scanner (index/WordIndex.h); without one
    // these raise a MessageException.
    virtual void ScanFile(const std::string& path) = 0;
    virtual void ScanDirectories(const std::string& directories, const std::string& wildcards) = 0;
    // ListItemsOf with code only.
    virtual std::unique_ptr<ItemList> ListCodeItemsOf(std::string_view word, bool level0Only) = 0;
    // Replaces files with the paths of ListCodeItemsOf, in its order.
    virtual void ListCodeFilesOf(std::vector<std::string>& files, std::string_view word,
                                 bool level0Only) = 0;

    // The database folder path, ending with "/".
    virtual const std::string& GetDatabasePath() const = 0;
    // Starts an enumeration: an empty text starts at the first word; a text with "*"
    // is a pattern (NextWord then gives only matching words); any other text is a
    // prefix, and the words from the first one not below it (ignoring case) on are
    // given to the end of the list. mask selects by category (MatchesCategoryMask).
    // Returns the read position in the word list file.
    virtual std::uint64_t StartWordEnumeration(std::string_view text, CategoryFlags mask) = 0;
    // The next word of the enumeration; false at its end.
    virtual bool NextWord(std::string& word) = 0;

    virtual const std::string& GetDirectories() const = 0;
    // Changing the text marks a full rescan; returns 0 when the text is unchanged. A text
    // with a line break cannot be stored in the settings file and raises.
    virtual int SetDirectories(const std::string& directories) = 0;
    // Marks a full rescan for the next lookup; returns 1 when one was already due.
    virtual int RequestRescan() = 0;
    // Scans changed and new files of the directories, then saves.
    virtual void RescanChanged() = 0;
    virtual const std::string& GetWildcards() const = 0;
    virtual int SetWildcards(const std::string& wildcards) = 0;
    // Replaces files with the file table in file-number order, retired (empty)
    // entries included.
    virtual void GetFiles(std::vector<std::string>& files) = 0;
};

// Opens the database in folderPath, creating the folder and its files when the item
// data file does not exist. The database's files stay locked until it is destroyed.
// scanner, when given, serves its scans (see index/WordIndex.h).
std::unique_ptr<WordDatabase> OpenWordDatabase(const std::string& folderPath,
                                               Scanner* scanner = nullptr);

}  // namespace trovine
