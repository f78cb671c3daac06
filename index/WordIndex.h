// WordIndex: the word database of one folder and its three files:
//   "Symbols.Idx"  the item store (LinkedItemFile) followed by the archived file and
//                  word tables; held open with an exclusive lock;
//   "Symbols.txt"  the word list file read by enumerations; held open with an
//                  exclusive lock (released only while a save rewrites it);
//   "Settings.txt" directories, wildcards and the rescan marker, and, after a scan
//                  that recorded racy file times (see IsRacy), when that scan started.
// The byte layouts are in doc/database-format.md.
//
// Opening reads the file table at once but leaves the archived word table where it is
// (ArchivedWords, mapped, not copied): enumerations never need it, and a lookup reads
// the archive up to the word it wants. A scan checks the whole archive once (damage
// raises then, before anything is written) and keeps the words it touches in a table
// of their own; a save streams the archive merged with them into the new tables. So
// a scan of a few files into a large database never copies or parses all its words.
//
// Crash safety: a save is all or nothing. The item data file is written through a
// rollback journal (JournaledFile), the word list file is written beside the old one
// and renamed over it once the item data file is committed, and "Settings.txt" is
// replaced whole. Opening a database first undoes (or, past its commit, finishes) a
// save that a crash interrupted. A damaged database (DatabaseDamage, found when it
// opens or when a lookup or scan reaches the damage) is logged, shown and rebuilt by
// a full rescan of its directories; a lookup that met the damage is answered again
// from the rebuilt database.
//
// Scanning seam: the index does not read source files itself. A scan driver
// implements Scanner and is given to the index when it opens; ScanFile and
// ScanDirectories (and so full and changed-files rescans) delegate to it, passing the
// WordIndex, on which the driver uses the file table operations below and AddItem.
// A scan leaves the database modified and unsaved; the callers of a scan save.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "index/Archive.h"
#include "index/ArchivedWords.h"
#include "index/FileTable.h"
#include "index/JournaledFile.h"
#include "index/LinkedItemFile.h"
#include "index/StorageFile.h"
#include "index/WordDatabase.h"
#include "index/WordListFile.h"
#include "index/WordTable.h"

namespace trovine {

class WordIndex;

class Scanner {
public:
    virtual ~Scanner() = default;
    // Walks the directories ("," or ";" separated) with the wildcards and scans every
    // selected file into index.
    virtual void ScanDirectories(WordIndex& index, const std::string& directories,
                                 const std::string& wildcards) = 0;
    // Scans one file into index when it changed since it was last scanned.
    virtual void ScanFile(WordIndex& index, const std::string& path) = 0;
};

// The settings file keeps each setting on one line: a line break inside a setting would
// turn its rest into the next setting. Raises "'%s' cannot be stored as a setting: it
// contains a line break." for such a text; SetDirectories and SetWildcards check with it.
void RequireSettingText(const std::string& text);

class WordIndex final : public WordDatabase {
public:
    static constexpr std::size_t kMaxFiles = FileTable::kMaxFiles;
    static constexpr unsigned kCacheBlocks = 20;
    static constexpr const char* kDefaultWildcards =
        "*.c;*.cpp;*.cxx;*.tli;*.h;*.hpp;*.tlh;*.inl;*.rc;*.inc";

    // Opens or creates the database in folderPath. scanner, when given, serves its scans
    // (REQUIRES: it outlives the index); without one a scan raises. wrap, when given,
    // receives the item data file and returns the StorageFile the index uses (tests
    // inject faults).
    static std::unique_ptr<WordIndex> Open(const std::string& folderPath,
                                           Scanner* scanner = nullptr,
                                           const StorageFileWrapper& wrap = {});
    // The rollback journal of the item data file at itemPath.
    static std::string JournalPath(const std::string& itemPath);
    // Saves; a failed save is logged and shown as an error, as the destructor cannot raise.
    ~WordIndex() override;

    // WordDatabase
    std::unique_ptr<ItemList> ListItemsOf(std::string_view word, bool code, bool strings,
                                          bool comments, bool level0Only) override;
    std::unique_ptr<ItemList> ListItems(const ItemQuery& query) override;
    void ListFiles(std::vector<std::string>& files, const ItemQuery& query) override;
    void VisitItems(const ItemQuery& query, const ItemVisitor& visit) override;
    void ExpectManyLookups() override;
    void ScanFile(const std::string& path) override;
    void ScanDirectories(const std::string& directories, const std::string& wildcards) override;
    std::unique_ptr<ItemList> ListCodeItemsOf(std::string_view word, bool level0Only) override;
    void ListCodeFilesOf(std::vector<std::string>& files, std::string_view word,
                         bool level0Only) override;
    const std::string& GetDatabasePath() const override { return folderPath_; }
    std::uint64_t StartWordEnumeration(std::string_view text, CategoryFlags mask) override;
    bool NextWord(std::string& word) override;
    const std::string& GetDirectories() const override { return directories_; }
    int SetDirectories(const std::string& directories) override;
    int RequestRescan() override;
    void RescanChanged() override;
    const std::string& GetWildcards() const override { return wildcards_; }
    int SetWildcards(const std::string& wildcards) override;
    void GetFiles(std::vector<std::string>& files) override;

    // Persistence. Save writes what changed (nothing when unmodified): the modified
    // item blocks and header, the tables, and the word list file when the word set or
    // a word's flags changed. When it raises, the database stays modified and a later
    // Save writes everything again.
    void Save();
    void WriteSettings();
    void ReadSettings();

    // Empties the word and file tables and the item store (keeping the sentinel).
    void Clear();
    // Records that word occurs in record.fileNumber: a new item at the head of the
    // word's chain. O(1) expected.
    void AddItem(const HashedWord& word, const ItemRecord& record);
    void AddItem(std::string_view word, const ItemRecord& record) {
        AddItem(HashedWord(word), record);
    }
    // Tells that word is added soon (see WordTable::Prefetch).
    void PrefetchWord(const HashedWord& word) const { words_.Prefetch(word); }
    // When a full rescan is due: Clear, ScanDirectories, Save, then clear the mark.
    void FullRescanIfNeeded();
    // Reads the whole word table once; a damaged one is rebuilt (see above).
    void CheckTables();
    // Undoes everything written since the last save, for a front end that stops an
    // unfinished scan. REQUIRES: the index is destroyed next, without other calls.
    void Abandon();

    // File table, for the scan driver. File numbers are 1-based.
    // The number of path, or 0 when it is not registered (or was retired).
    std::uint16_t FileNumber(const std::string& path) const;
    // Appends path with time 0 and returns its new number. REQUIRES: FileNumber(path)
    // == 0. Raises FileTableFullText(path) when the table is full.
    std::uint16_t RegisterFile(const std::string& path);
    // Whether RegisterFile would raise.
    bool IsFileTableFull() const { return files_.IsFull(); }
    std::string FileTableFullText(const std::string& path) const { return files_.FullText(path); }
    // Forgets the path of number: its items stay but are no longer listed.
    void RetireFile(std::uint16_t number);
    // Modification time recorded for number (0 = not scanned yet, or no such number).
    std::uint32_t FileTime(std::uint16_t number) const;
    void SetFileTime(std::uint16_t number, std::uint32_t time);
    std::size_t FileCount() const { return files_.Count(); }
    // Times are whole seconds, so a file changed again within the second a scan read it
    // keeps the time recorded for it. A recorded time at or after the start of the scan
    // that recorded it is racy: the next scan reads that file again, whatever its time.
    bool IsRacy(std::uint32_t recordedTime) const {
        return racyFrom_ != 0 && recordedTime >= racyFrom_;
    }
    // Tells the index that a scan that started at scanStart (seconds since 1970) is over
    // and met (visited) the file numbers for which met holds: the racy times from then
    // on are those it recorded at or after scanStart, and the racy ones it did not meet.
    // The next Save keeps this with the settings.
    void EndScan(std::uint32_t scanStart, const std::function<bool(std::uint16_t)>& met);
    void SetModified() { modified_ = true; }
    // Whether count more items fit into the item store (see LinkedItemFile::HasRoomFor).
    bool HasRoomForItems(std::size_t count) const { return items_->HasRoomFor(count); }

    // Tests lower the capacity of the file table and of the item store (within their
    // limits), so that a small tree fills them.
    void SetMaxFiles(std::size_t maxFiles) { files_.SetMaxFiles(maxFiles); }
    void SetMaxBlocks(std::uint32_t maxBlocks) { items_->SetMaxBlocks(maxBlocks); }

    // State, for tests and tools.
    bool IsModified() const { return modified_; }
    bool NeedsRescan() const { return needsRescan_ != 0; }
    std::size_t WordCount() const {
        return archive_ ? archive_->Count() + addedWords_ : words_.Size();
    }
    const LinkedItemFile& Items() const { return *items_; }

private:
    class GuardedFile;

    WordIndex(std::string folderPath, Scanner* scanner, std::unique_ptr<JournaledFile> itemFile);
    void Load(bool created);
    // Sets up a new database: an empty one, with the settings left in its folder, or
    // else the default settings.
    void Create();
    void LoadTables(std::uint64_t offset);
    // Where the last item block starts: the first byte a save that appends writes.
    std::uint64_t LastBlockOffset() const;
    // Reports the damage and empties the database with a full rescan marked.
    void MarkDamaged(const DatabaseDamage& damage);
    // MarkDamaged, then the full rescan.
    void RebuildDamaged(const DatabaseDamage& damage);
    struct TablesEnd {
        std::uint64_t records = 0;     // where the word records start
        std::uint64_t end = 0;         // where the tables end
        bool wordListWritten = false;  // a new word list file waits to be renamed
    };
    // Writes the tables at offset, and the new word list file beside the old one when
    // the word list changed.
    TablesEnd StoreTables(std::uint64_t offset);
    // After a save: the archive is read from the new tables.
    void ReopenArchive(const TablesEnd& end);
    // Puts the new word list file in the place of the old one.
    void CommitWordList();
    // Writes the settings file whole, creating it.
    void StoreSettings();
    // Writes the settings file when the racy times changed since it was last written.
    void StoreRacyTimes();
    // Moves the archived words out of the way of a save that writes up to end.
    void SecureArchive(std::uint64_t end);
    // Calls visit(word, entry) for every word in word order.
    template <typename Visit>
    void ForEachWord(Visit&& visit);
    // Called before anything writes to [begin, end) of the item data file.
    void BeforeWrite(std::uint64_t begin, std::uint64_t end);
    // The entry of word: in words_, else in the archive.
    bool FindWord(std::string_view word, WordEntry& entry);
    // The entry of word in words_, copied there from the archive when it is archived;
    // null for a new word.
    WordEntry* TouchWord(const HashedWord& word);
    bool IsListed(const Item& item, const ItemQuery& query) const;
    // The records of the items ListItems lists, in its order, after a full rescan that is
    // due; a damaged chain makes the database rebuild and the records be read again.
    // Valid until the next call on this thread.
    const std::vector<ItemRecord>& ListedRecords(const ItemQuery& query);
    // ListedRecords without the rescans; raises DatabaseDamage for a damaged chain.
    const std::vector<ItemRecord>& CollectRecords(const ItemQuery& query);
    Scanner& RequireScanner() const;
    void EnsureReaderOpen();

    std::string folderPath_;
    Scanner* scanner_;
    std::string itemPath_;
    std::string wordListPath_;
    std::string settingsPath_;
    std::unique_ptr<JournaledFile> itemFile_;
    // The item data file as the store and the tables writer see it.
    std::unique_ptr<GuardedFile> guardedFile_;
    FileTable files_;
    // Without an archive, every word of the database; with one, the words a scan
    // touched since the last save, of which addedWords_ (taking addedWordBytes_ in the
    // archive form) are not archived.
    WordTable words_;
    std::unique_ptr<ArchivedWords> archive_;
    std::size_t addedWords_ = 0;
    std::uint64_t addedWordBytes_ = 0;
    std::unique_ptr<LinkedItemFile> items_;
    bool modified_ = false;
    WordListReader wordList_;
    std::string directories_;
    std::string wildcards_;
    int needsRescan_ = 0;
    // Recorded times at or after this are racy (see IsRacy); 0 when none is. The
    // settings file holds the value of the last completed save, savedRacyFrom_.
    std::uint32_t racyFrom_ = 0;
    std::uint32_t savedRacyFrom_ = 0;
    bool wordListChanged_ = false;
    CategoryFlags enumerationMask_ = 0;
    bool enumerationHasWildcard_ = false;
    std::string enumerationPattern_;
    std::uint64_t enumerationPosition_ = 0;
};

}  // namespace trovine
