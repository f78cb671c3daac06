/*
 * Opens, queries, extends and saves the word index of one folder. A word's entry names its newest
 * item, and items link back to older ones; the file and word tables follow the item blocks in the
 * same file, while a separate word list serves enumeration. Loaded words stay in the archived
 * table and are copied to words_ only when an item is added, so lookups ask words_ first and a
 * save merges the two. A save commits the item data file before it renames the new word list into
 * place. Damage found while loading or listing clears the index for a full rescan.
 */
#include "index/WordIndex.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "Utils/FileUtil.h"
#include "Utils/Log.h"
#include "Utils/Message.h"
#include "Utils/TitleProgress.h"
#include "Utils/UserInterface.h"
#include "index/Archive.h"
#include "index/JournaledFile.h"
#include "index/WordMatch.h"

namespace trovine {
namespace {

constexpr const char* kSharingHint = "Possibly the file is already used by an other application.";
constexpr const char* kNeedsRescanMarker = "needsReScan";
// The fourth line, when there is one, tells from when recorded file times are racy.
constexpr std::size_t kSettingsLines = 4;
constexpr std::string_view kScanStartKey = "scanStart=";

// The seconds of a "scanStart=" line; 0 for any other line.
std::uint32_t ScanStartOf(std::string_view line) {
    if (!line.starts_with(kScanStartKey)) {
        return 0;
    }
    line.remove_prefix(kScanStartKey.size());
    std::uint64_t seconds = 0;
    for (const char c : line) {
        // Testing seconds before each multiplication keeps the product far below 64 bits. The last
        // digit can still pass the limit, hence the second test at the end: "scanStart=4294967296"
        // gives 0.
        if (c < '0' || c > '9' || seconds > UINT32_MAX) {
            return 0;
        }
        seconds = seconds * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return seconds <= UINT32_MAX ? static_cast<std::uint32_t>(seconds) : 0;
}

[[noreturn]] void RaiseCannotOpenDatabase(const std::string& path, int error) {
    const std::string reason = SystemErrorText(error);
    RaiseMessage(FormatText("Cannot open file '%s'\n%s\n\n%s", path.c_str(),
                            IsSharingViolation(error) ? kSharingHint : "", reason.c_str()));
}

// Opens the item data file with the exclusive lock, creating it (and its folders) when
// it does not exist. An empty file is a database still to be made: whoever holds the
// lock makes it, so two processes racing to create one database never both do, and
// the one that loses is told the file is in use.
File OpenItemDataFile(const std::string& path) {
    constexpr int kFlags = O_RDWR | O_NOCTTY | O_CREAT;
    File file;
    if (file.Open(path, kFlags, File::Lock::kExclusive)) {
        return file;
    }
    // Saved at once, because the calls below may overwrite errno before the message is made from
    // it.
    int error = errno;
    // O_CREAT makes a missing file, so ENOENT points to a missing folder: the folders are made and
    // the open is tried once more.
    if (error == ENOENT) {
        CreateDirectories(path);
        if (file.Open(path, kFlags, File::Lock::kExclusive)) {
            return file;
        }
        error = errno;
    }
    RaiseCannotOpenDatabase(path, error);
}

// A save writes the new word list file beside the old one and renames it over the old
// one once the item data file is committed.
std::string PendingWordListPath(const std::string& wordListPath) {
    return wordListPath + "-new";
}

// Ends the word list part of a save that was interrupted: a pending word list belongs
// to the state the item data file is in after recovery only when its save committed.
void SettlePendingWordList(const std::string& wordListPath, bool rolledBack) {
    const std::string pending = PendingWordListPath(wordListPath);
    // Nothing is pending after a save that left the word list alone or got as far as renaming it.
    if (::access(pending.c_str(), F_OK) != 0) {
        return;
    }
    if (rolledBack) {
        ::unlink(pending.c_str());
    } else if (::rename(pending.c_str(), wordListPath.c_str()) != 0) {
        RaiseFileError(kWriteErrorText, wordListPath, errno);
    }
    SyncFolderOf(wordListPath);
}

// Creates path empty (or empties it).
void CreateEmptyFile(const std::string& path) {
    File file;
    OpenOrRaise(file, path, O_WRONLY | O_NOCTTY | O_CREAT | O_TRUNC);
}

// The first `count` lines of the file (without line ends); missing lines are empty.
std::vector<std::string> ReadFirstLines(const std::string& path, std::size_t count) {
    File file;
    OpenOrRaise(file, path, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    // The last element is the line being built, so a line that crosses a chunk boundary goes on
    // growing with the next chunk.
    std::vector<std::string> lines(1);
    char chunk[4096];
    for (std::uint64_t offset = 0;; offset += sizeof chunk) {
        std::size_t got = 0;
        // ReadAt also reports failure when the file ends inside the chunk; errno is 0 then, and
        // got says how many bytes there were.
        if (!file.ReadAt(offset, chunk, sizeof chunk, &got) && errno != 0) {
            RaiseFileError(kReadErrorText, path, errno);
        }
        for (std::string_view rest(chunk, got); !rest.empty();) {
            const std::size_t end = rest.find('\n');
            lines.back().append(rest.substr(0, end));
            if (end == std::string_view::npos) {
                break;
            }
            if (lines.size() == count) {
                return lines;  // what follows the last line read is not significant
            }
            lines.emplace_back();
            rest.remove_prefix(end + 1);
        }
        if (got < sizeof chunk) {
            break;
        }
    }
    // Callers may index all count lines: a file holding "a" and "b" read with count 4 gives "a",
    // "b" and two empty lines.
    lines.resize(count);
    return lines;
}

}  // namespace

std::unique_ptr<WordDatabase> OpenWordDatabase(const std::string& folderPath, Scanner* scanner) {
    return WordIndex::Open(folderPath, scanner);
}

std::unique_ptr<WordIndex> WordIndex::Open(const std::string& folderPath, Scanner* scanner,
                                           const StorageFileWrapper& wrap) {
    const std::string folder = WithTrailingSlash(ToForwardSlashes(folderPath));
    const std::string itemPath = MakeFileName(folder, "Symbols", "Idx");
    File file = OpenItemDataFile(itemPath);
    std::unique_ptr<StorageFile> storage =
        std::make_unique<LockedStorageFile>(std::move(file), itemPath);
    // Wrapped before recovery, so that the reads and writes of recovery pass through the wrapper
    // as well.
    if (wrap) {
        storage = wrap(std::move(storage));
    }
    // Whatever an interrupted save left is undone (or, past its commit, finished)
    // before anything is read.
    const std::string journalPath = JournalPath(itemPath);
    const bool rolledBack = RecoverJournal(*storage, journalPath);
    SettlePendingWordList(MakeFileName(folder, "Symbols", "txt"), rolledBack);
    if (rolledBack) {
        LogInfo(FormatText("The database '%s' was restored to its last completed save.",
                           folder.c_str()));
    }
    // Measured only after recovery, since undoing an interrupted save can change the length. An
    // empty file counts as a database still to be made.
    const bool created = storage->Length() == 0;
    std::unique_ptr<WordIndex> index(new WordIndex(
        folder, scanner, std::make_unique<JournaledFile>(std::move(storage), journalPath)));
    index->Load(created);
    return index;
}

std::string WordIndex::JournalPath(const std::string& itemPath) {
    return itemPath + "-journal";
}

// Passes everything to the item data file; a write that would land on the archived
// words has them moved out of the way first.
class WordIndex::GuardedFile final : public StorageFile {
public:
    GuardedFile(WordIndex& index, StorageFile& file) : index_(index), file_(file) {}

    const std::string& Path() const override { return file_.Path(); }
    void Read(std::uint64_t offset, void* buffer, std::size_t size) override {
        file_.Read(offset, buffer, size);
    }
    void Write(std::uint64_t offset, const void* buffer, std::size_t size) override {
        // Must come before the write: the tables may still be read from the bytes that it
        // replaces.
        index_.BeforeWrite(offset, offset + size);
        file_.Write(offset, buffer, size);
    }
    std::uint64_t Length() override { return file_.Length(); }
    std::unique_ptr<RegionBytes> ReadRegion(std::uint64_t offset, std::size_t size) override {
        return file_.ReadRegion(offset, size);
    }
    void Copy(std::uint64_t from, std::uint64_t to, std::uint64_t size) override {
        // Only the target range changes; the source may go on being read in place.
        index_.BeforeWrite(to, to + size);
        file_.Copy(from, to, size);
    }
    void Truncate(std::uint64_t length) override {
        // Cutting the file takes away everything from length on, and mapped pages beyond the new
        // end could no longer be read, so the range is open upwards.
        index_.BeforeWrite(length, UINT64_MAX);
        file_.Truncate(length);
    }

private:
    WordIndex& index_;
    StorageFile& file_;
};

// The file members build on each other: items_ writes through guardedFile_, which in turn refers
// to *itemFile_ and to this index. Item blocks thus cannot overwrite tables still being read
// without BeforeWrite hearing of it.
WordIndex::WordIndex(std::string folderPath, Scanner* scanner,
                     std::unique_ptr<JournaledFile> itemFile)
    : folderPath_(std::move(folderPath)),
      scanner_(scanner),
      itemPath_(MakeFileName(folderPath_, "Symbols", "Idx")),
      wordListPath_(MakeFileName(folderPath_, "Symbols", "txt")),
      settingsPath_(MakeFileName(folderPath_, "Settings", "txt")),
      itemFile_(std::move(itemFile)),
      guardedFile_(std::make_unique<GuardedFile>(*this, *itemFile_)),
      items_(std::make_unique<LinkedItemFile>(*guardedFile_, kCacheBlocks)),
      wordList_(wordListPath_) {}

WordIndex::~WordIndex() {
    // An exception that left the destructor would end the program, so a failed save is logged and
    // shown instead.
    try {
        Save();
    } catch (const MessageException& e) {
        LogError(e.text());
        ShowError(e.text());
    }
    if (items_->HeaderChanged()) {
        LogError(
            "LinkedItemFile not written completely.\nCall LinkedItemFile::flush before "
            "destruction.\n");
    }
}

void WordIndex::Load(bool created) {
    // Cleared first, so that if loading raises, the destructor's Save does not write tables that
    // were only partly read.
    modified_ = false;
    needsRescan_ = 0;
    wordListChanged_ = false;
    if (created) {
        Create();
    } else {
        try {
            // The blocks come first because the tables start where they end.
            items_->Load();
            items_->CheckInvariants();
            LoadTables(items_->TablesOffset());
            ReadSettings();
        } catch (const DatabaseDamage& damage) {
            // The damage may have been raised before the settings were read. MarkDamaged writes
            // them back, and without this read it would replace the user's directories and
            // wildcards with empty lines.
            ReadSettings();
            MarkDamaged(damage);
        }
    }
    itemFile_->SetTailStart(LastBlockOffset());
    wordList_.Open();
    enumerationPosition_ = 0;
}

void WordIndex::Create() {
    items_->Reset();
    CreateEmptyFile(wordListPath_);
    // Settings left by a database whose first save never completed are the user's.
    if (::access(settingsPath_.c_str(), F_OK) == 0) {
        ReadSettings();
    } else {
        wildcards_ = kDefaultWildcards;
        StoreSettings();
    }
    // Set last: a new database is saved even when nothing is added to it, but not when making it
    // raised on the way.
    modified_ = true;
}

std::uint64_t WordIndex::LastBlockOffset() const {
    const std::uint32_t blocks = items_->BlockCount();
    // With no block the result is the place of the first one; the test keeps the unsigned 0 - 1
    // from wrapping. Three blocks give the header size plus two block sizes.
    return LinkedItemFile::kHeaderSize +
           std::uint64_t{blocks > 0 ? blocks - 1 : 0} * LinkedItemFile::kBlockSize;
}

void WordIndex::MarkDamaged(const DatabaseDamage& damage) {
    const std::string text =
        damage.text() + "\nThe database is rebuilt by a full rescan of its directories.";
    LogError(text);
    ShowError(text);
    // The marker is stored before Clear, so that if the process ends before the rebuild is done,
    // the next open still finds a rescan due. Clear also looks at needsRescan_ and then starts the
    // item data file over instead of preserving its content.
    needsRescan_ = 1;
    WriteSettings();
    Clear();
}

void WordIndex::RebuildDamaged(const DatabaseDamage& damage) {
    // MarkDamaged leaves needsRescan_ set, so the next call rescans at once. Without a scanner it
    // raises, and the index stays cleared and marked.
    MarkDamaged(damage);
    FullRescanIfNeeded();
}

void WordIndex::LoadTables(std::uint64_t offset) {
    TitleProgress progress("Loading ...");
    const std::uint64_t length = itemFile_->Length();
    // This also keeps length - offset below from wrapping to a huge size.
    if (length < offset) {
        RaiseDamaged(itemPath_, "it is shorter than its item blocks");
    }
    archive_.reset();
    words_.Clear();
    addedWords_ = 0;
    addedWordBytes_ = 0;
    // Shared, because the file table and the archived words both work on this one region.
    std::shared_ptr<const RegionBytes> tables =
        itemFile_->ReadRegion(offset, static_cast<std::size_t>(length - offset));
    const std::string_view bytes = tables->Bytes();
    ArchiveReader in(bytes, itemPath_);
    files_.Load(in, tables, offset);

    const std::uint32_t wordCount = in.Dword();
    // Eight of the nine bytes are a record's two Dwords, the ninth is the least its string takes.
    // A damaged count that the remaining bytes cannot hold is thus found before the records are
    // used.
    in.RequireRoomFor(wordCount, 9);
    // What the reader has consumed is the distance to the first record: of 1000 bytes with 700
    // remaining, 300 are read, and the records start at offset + 300.
    const std::uint64_t recordsAt = offset + (bytes.size() - in.Remaining());
    // Moving tables hands over the ownership but leaves the bytes where they are, so the view from
    // in.Rest() stays valid.
    archive_ = std::make_unique<ArchivedWords>(std::move(tables), in.Rest(), wordCount, recordsAt,
                                               items_->ItemCount(), itemPath_);
}

bool WordIndex::FindWord(std::string_view word, WordEntry& entry) {
    if (word.empty()) {
        return false;
    }
    // words_ is asked first: once a word is touched, its archived entry is out of date and its
    // newestItem would miss the items added since.
    if (const WordEntry* touched = words_.Find(word)) {
        entry = *touched;
        return true;
    }
    return archive_ != nullptr && archive_->Find(word, entry);
}

// Gives the entry of a word in a form that may be changed, copying it from the archive into words_
// at the first touch. The archive itself stays as it was saved. Null means that the index does not
// have the word yet, and AddItem then inserts it.
WordEntry* WordIndex::TouchWord(const HashedWord& word) {
    if (WordEntry* touched = words_.Find(word)) {
        return touched;
    }
    if (archive_ == nullptr) {
        return nullptr;
    }
    // Checked before anything is added, so that damage raises before a write.
    archive_->Check();
    WordEntry archived;
    return archive_->Find(word.text, archived) ? words_.Insert(word, archived) : nullptr;
}

// Merges two sequences that are both in CompareWords order. A word found in both is visited once,
// with its touched entry, which is the newer. Touched b, d and archived a, b, c give a, b
// (touched), c, d. Both StoreTables outputs rely on this order and on each word coming once.
template <typename Visit>
void WordIndex::ForEachWord(Visit&& visit) {
    const std::span<const WordTable::Slot> touched = words_.Ordered();
    auto next = touched.begin();
    if (archive_ != nullptr) {
        archive_->ForEach([&](std::string_view word, const WordEntry& archived) {
            for (; next != touched.end() && CompareWords(next->word, word) < 0; ++next) {
                visit(next->word, next->entry);
            }
            if (next != touched.end() && next->word == word) {
                visit(word, next->entry);
                ++next;
            } else {
                visit(word, archived);
            }
        });
    }
    // What sorts after the last archived word, or every word when there is no archive.
    for (; next != touched.end(); ++next) {
        visit(next->word, next->entry);
    }
}

void WordIndex::SecureArchive(std::uint64_t end) {
    // end is an upper bound for where the save will write, so an archive that lies wholly beyond
    // it can stay and be read in place.
    if (archive_ == nullptr || !archive_->Overlaps(0, end)) {
        return;
    }
    // Copied within the file, past everything the save writes, and read from there.
    const std::uint64_t at = std::max(end, archive_->FileEnd());
    guardedFile_->Copy(archive_->FileBegin(), at, archive_->Size());
    archive_->MoveTo(itemFile_->ReadRegion(at, static_cast<std::size_t>(archive_->Size())), at);
}

// begin is included and end is not. Tables backed by that part of the file are brought into memory
// first; a mapping could otherwise show the new bytes in place of the old. Ranges that miss both
// tables cost only the two tests, which is the aim of SecureArchive.
void WordIndex::BeforeWrite(std::uint64_t begin, std::uint64_t end) {
    if (files_.Overlaps(begin, end)) {
        files_.KeepInMemory();
    }
    if (archive_ != nullptr && archive_->Overlaps(begin, end)) {
        archive_->KeepInMemory();
    }
}

WordIndex::TablesEnd WordIndex::StoreTables(std::uint64_t offset) {
    TitleProgress progress("Saving...");
    // A reader left open would go on reading the old file after the rename. Save opens it again at
    // the end.
    wordList_.Close();
    ArchiveWriter out(*guardedFile_, offset);
    files_.Store(out);
    out.Dword(static_cast<std::uint32_t>(WordCount()));
    TablesEnd end;
    // Taken after the count, so that it names the first word record, which is where ReopenArchive
    // starts reading.
    end.records = out.Position();
    std::optional<WordListWriter> wordList;
    // The list holds words and their flags but no item numbers: further items of a known word with
    // the same flags leave it valid, and the costly rewrite is skipped.
    if (wordListChanged_) {
        WriteStep("word list");
        wordList.emplace(PendingWordListPath(wordListPath_));
    }
    if (archive_ != nullptr && !wordList) {
        // Only the tables change: the archived records are copied in runs.
        archive_->WriteMerged(out, words_.Ordered());
    } else {
        // Here each word has to be visited anyway, for the word list or because no archive exists
        // to copy from. The table record and the list line are written in one pass, so both have
        // the same words in the same order.
        ForEachWord([&](std::string_view word, const WordEntry& entry) {
            out.String(word);
            out.Dword(entry.newestItem);
            out.Dword(entry.flags);
            if (wordList) {
                wordList->Add(word, entry.flags);
            }
        });
    }
    out.Finish();
    end.end = out.Position();
    if (wordList) {
        wordList->Finish();
        // Synced before the caller commits: once the item data file is committed, recovery renames
        // the pending list into place, so it has to be whole on the disk by then.
        wordList->Sync();
        end.wordListWritten = true;
    }
    return end;
}

void WordIndex::Save() {
    // racyFrom_ can change without modified_, as after a scan that found nothing to read, so it is
    // stored on its own.
    if (!modified_) {
        StoreRacyTimes();
        return;
    }
    TitleProgress progress("Saving ...");
    const std::uint64_t offset = items_->TablesOffset();
    if (archive_ != nullptr) {
        // Damage must raise here, before the first byte of the save is written.
        archive_->Check();
        // Bounds the end of the new tables: the file table, 4 bytes for the word count, the
        // archived records and the records of added words. Touched words only replace entries of
        // the same size. With offset 10000, a file table of 500, an archive of 3000 and 40 added
        // bytes, the bound is 13544.
        SecureArchive(offset + files_.ArchivedSize() + 4 + archive_->Size() + addedWordBytes_);
    }
    // The new tables start where the paths are read from, or before: copy them out, so
    // that no write changes a path while it is being written.
    files_.KeepInMemory();
    items_->Flush();
    const TablesEnd end = StoreTables(offset);
    // Done before the truncation, since SecureArchive may have put the old copy past end.end, and
    // cutting there would first pull it into memory for nothing.
    ReopenArchive(end);
    // Bytes past the tables, left by a longer state, go before the commit: the
    // journal still holds them.
    guardedFile_->Truncate(end.end);
    itemFile_->Commit(end.end);
    // Only after the commit: a crash between the two is finished by SettlePendingWordList at the
    // next open, whereas renaming first could pair a new list with tables that are rolled back.
    if (end.wordListWritten) {
        CommitWordList();
    }
    wordList_.Open();
    itemFile_->SetTailStart(LastBlockOffset());
    // A save that raised before this point leaves the flag set, so the next one tries again.
    modified_ = false;
    StoreRacyTimes();
}

void WordIndex::StoreRacyTimes() {
    if (racyFrom_ == savedRacyFrom_) {
        return;
    }
    // Only once the tables are committed: until then the settings file keeps the value
    // that belongs to the tables on disk.
    const std::uint32_t saved = savedRacyFrom_;
    // StoreSettings writes savedRacyFrom_, so it has to change first. When the write fails it gets
    // its old value back; the two values then differ still, and a later save tries again.
    savedRacyFrom_ = racyFrom_;
    try {
        StoreSettings();
    } catch (const MessageException&) {
        savedRacyFrom_ = saved;
        throw;
    }
}

void WordIndex::CommitWordList() {
    WriteStep("word list commit");
    if (::rename(PendingWordListPath(wordListPath_).c_str(), wordListPath_.c_str()) != 0) {
        RaiseFileError(kWriteErrorText, wordListPath_, errno);
    }
    SyncFolderOf(wordListPath_);
    // Cleared only after the rename, so that a save that failed earlier writes the list again next
    // time.
    wordListChanged_ = false;
}

void WordIndex::ReopenArchive(const TablesEnd& end) {
    // An index built in memory has no archive: its words_ remain the whole word table and are
    // kept.
    if (archive_ != nullptr) {
        // The archive is now the new word table; the copy it was read from goes.
        const auto count = static_cast<std::uint32_t>(WordCount());
        archive_.reset();
        std::unique_ptr<RegionBytes> records =
            itemFile_->ReadRegion(end.records, static_cast<std::size_t>(end.end - end.records));
        // Taken before records is moved away in the call below, where the order in which arguments
        // are evaluated is not fixed.
        const std::string_view bytes = records->Bytes();
        archive_ = std::make_unique<ArchivedWords>(std::move(records), bytes, count, end.records,
                                                   items_->ItemCount(), itemPath_);
        words_.Clear();
        addedWords_ = 0;
        addedWordBytes_ = 0;
    }
}

void WordIndex::WriteSettings() {
    {
        // The settings file is rewritten, never made here: a missing one is an error.
        File file;
        // Opened without O_CREAT and only as a test; nothing is written through this descriptor.
        OpenOrRaise(file, settingsPath_, O_WRONLY | O_NOCTTY);
    }
    StoreSettings();
}

void WordIndex::StoreSettings() {
    std::string text = directories_ + "\r\n" + wildcards_ + "\r\n" +
                       (needsRescan_ != 0 ? kNeedsRescanMarker : "0") + "\r\n";
    // savedRacyFrom_ and not racyFrom_, because this also runs between saves, as from
    // SetDirectories, when the newer value does not yet fit the tables on disk.
    if (savedRacyFrom_ != 0) {
        text += FormatText("%s%u\r\n", std::string(kScanStartKey).c_str(), savedRacyFrom_);
    }
    // Replaced whole, so that a crash never loses the directories and wildcards.
    WriteStep("settings");
    if (!WriteFileAtomic(settingsPath_, text)) {
        RaiseFileError(kWriteErrorText, settingsPath_, errno);
    }
}

void WordIndex::ReadSettings() {
    std::vector<std::string> lines = ReadFirstLines(settingsPath_, kSettingsLines);
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    directories_ = std::move(lines[0]);
    wildcards_ = std::move(lines[1]);
    // Anything but exactly "0" counts as a rescan due. A file cut short gives an empty third line
    // and so a rescan, rather than trust in tables that may be stale.
    needsRescan_ = lines[2] == "0" ? 0 : 1;
    racyFrom_ = savedRacyFrom_ = ScanStartOf(lines[3]);
}

void WordIndex::Clear() {
    if (needsRescan_ != 0) {
        // The old state is of no use with a full rescan due: an interrupted rebuild
        // leaves an empty database that rescans at its first lookup.
        itemFile_->StartOver();
    } else {
        // Everything is written anew: journal all of it at once, not block by block.
        itemFile_->PreserveAll();
    }
    files_.Clear();
    // savedRacyFrom_ keeps its value, since it belongs to the tables on disk until the next save.
    racyFrom_ = 0;
    archive_.reset();
    items_->Reset();
    words_.Clear();
    addedWords_ = 0;
    addedWordBytes_ = 0;
    // Set here and not left to AddItem, so that the old word list is replaced even when the scan
    // that follows finds no words.
    wordListChanged_ = true;
    modified_ = true;
}

// Puts the new item at the head of the word's chain: it links to the item that was newest, and the
// entry then names the new one. A word whose newest item is 7 and that gets item 12 ends with 12
// linking to 7. A new word links to 0, which ends the chain. The entry's flags are the union of
// those of its items, which lets the word list select by category without reading items.
void WordIndex::AddItem(const HashedWord& word, const ItemRecord& record) {
    WordEntry* entry = TouchWord(word);
    const CategoryFlags oldFlags = entry != nullptr ? entry->flags : 0;
    const std::uint32_t n = items_->Append(record, entry != nullptr ? entry->newestItem : 0);
    const CategoryFlags newFlags = oldFlags | record.flags;
    if (entry != nullptr) {
        entry->newestItem = n;
        entry->flags = newFlags;
    } else {
        words_.Insert(word, WordEntry{n, newFlags});
        // Only words the archive lacks make the next word table longer; Save needs their size for
        // its bound. The 8 bytes are the newest item and the flags.
        if (archive_ != nullptr) {
            ++addedWords_;
            addedWordBytes_ += ArchivedStringSize(word.text) + 8;
        }
    }
    if (newFlags != oldFlags) {
        wordListChanged_ = true;
    }
    modified_ = true;
}

Scanner& WordIndex::RequireScanner() const {
    if (scanner_ == nullptr) {
        RaiseMessage(FormatText("Cannot scan the database '%s': no scanner is available.",
                                folderPath_.c_str()));
    }
    return *scanner_;
}

void WordIndex::FullRescanIfNeeded() {
    if (needsRescan_ == 0) {
        return;
    }
    // Checked before clearing, so that a database is never emptied without a rescan.
    Scanner& scanner = RequireScanner();
    Clear();
    scanner.ScanDirectories(*this, directories_, wildcards_);
    // Saved before the marker is removed: if the process ends in between, the next lookup scans
    // once more, which costs time but loses nothing.
    Save();
    if (needsRescan_ != 0) {
        needsRescan_ = 0;
        WriteSettings();
    }
}

void WordIndex::ScanFile(const std::string& path) {
    RequireScanner().ScanFile(*this, path);
}

void WordIndex::ScanDirectories(const std::string& directories, const std::string& wildcards) {
    RequireScanner().ScanDirectories(*this, directories, wildcards);
}

void WordIndex::RescanChanged() {
    if (needsRescan_ != 0) {
        FullRescanIfNeeded();  // nothing less would do
        return;
    }
    try {
        ScanDirectories(directories_, wildcards_);
        Save();
    } catch (const DatabaseDamage& damage) {
        RebuildDamaged(damage);
    }
}

// Brings the check of the archived words forward, so that damage is met with a rebuild here
// instead of raising from the middle of a scan or a save.
void WordIndex::CheckTables() {
    try {
        if (archive_ != nullptr) {
            archive_->Check();
        }
    } catch (const DatabaseDamage& damage) {
        RebuildDamaged(damage);
    }
}

// Gives up what was added since the last save. The pending word list goes too, or the next open
// could take it for the list of a committed save.
void WordIndex::Abandon() {
    items_->DropAll();
    archive_.reset();
    itemFile_->Rollback();
    ::unlink(PendingWordListPath(wordListPath_).c_str());
    // With both values equal and modified_ false, the Save in the destructor finds nothing to
    // write.
    racyFrom_ = savedRacyFrom_;
    modified_ = false;
}

// An item must pass both tests, one chosen category and one chosen level: a nested code item is
// not listed when includeNested is off, even with includeCode on. Items of retired files drop out
// here because the path of their file number is empty.
bool WordIndex::IsListed(const Item& item, const ItemQuery& query) const {
    const CategoryFlags flags = item.record.flags;
    const bool category = ((flags & FlagCode) != 0 && query.includeCode) ||
                          ((flags & FlagStrings) != 0 && query.includeStrings) ||
                          ((flags & FlagComments) != 0 && query.includeComments);
    const bool level = ((flags & FlagLevel0) != 0 && query.includeLevel0) ||
                       ((flags & FlagNested) != 0 && query.includeNested);
    const std::uint16_t number = item.record.fileNumber;
    return category && level && !files_.Path(number).empty();
}

std::unique_ptr<ItemList> WordIndex::ListItems(const ItemQuery& query) {
    const std::vector<ItemRecord>& records = ListedRecords(query);
    // Made once at its size: growing a list of these large entries would move them and
    // touch fresh memory.
    auto list = std::make_unique<ItemList>();
    list->reserve(records.size());
    for (const ItemRecord& record : records) {
        list->push_back(ItemListEntry{std::string(files_.Path(record.fileNumber)), record.value1,
                                      record.value2, 0, "", "", record.flags});
    }
    return list;
}

void WordIndex::ListFiles(std::vector<std::string>& files, const ItemQuery& query) {
    files.clear();
    VisitItems(query, [&files](std::string_view path, CategoryFlags) { files.emplace_back(path); });
}

void WordIndex::VisitItems(const ItemQuery& query, const ItemVisitor& visit) {
    // The records lie in the buffer that CollectRecords reuses, so visit must not list items
    // itself on this thread: that would overwrite what this loop is walking through.
    for (const ItemRecord& record : ListedRecords(query)) {
        visit(files_.Path(record.fileNumber), record.flags);
    }
}

const std::vector<ItemRecord>& WordIndex::ListedRecords(const ItemQuery& query) {
    FullRescanIfNeeded();
    try {
        return CollectRecords(query);
    } catch (const DatabaseDamage& damage) {
        RebuildDamaged(damage);
        // Starts from an empty list again, so nothing collected before the damage remains. Damage
        // met in this second attempt goes to the caller.
        return CollectRecords(query);
    }
}

const std::vector<ItemRecord>& WordIndex::CollectRecords(const ItemQuery& query) {
    // One buffer per thread, shared by all indexes on it, which saves an allocation per lookup.
    // The returned reference therefore holds its content only until the next call on the same
    // thread.
    thread_local std::vector<ItemRecord> listed;
    listed.clear();
    WordEntry entry;
    if (!FindWord(query.word, entry)) {
        return listed;
    }
    // Walks from the newest item to the oldest, and 0 ends the chain: 12 linking to 7 linking to 0
    // lists 12, then 7.
    for (std::uint32_t n = entry.newestItem; n != 0;) {
        const Item item = items_->At(n);
        if (IsListed(item, query)) {
            listed.push_back(item.record);
        }
        if (item.link >= n) {
            // Links always point to older items; anything else is damage, and following
            // it could loop.
            RaiseDamaged(itemPath_, FormatText("item %u of '%s' links to item %u", n,
                                               query.word.c_str(), item.link)
                                        .c_str());
        }
        n = item.link;
    }
    return listed;
}

namespace {

// The order is code, strings, comments, while ItemQuery has comments before strings; the three
// flags are all bool, so the compiler would not notice a swap.
ItemQuery QueryOf(std::string_view word, bool code, bool strings, bool comments, bool level0Only) {
    ItemQuery query;
    query.word = std::string(word);
    query.includeCode = code;
    query.includeStrings = strings;
    query.includeComments = comments;
    query.includeLevel0 = true;
    query.includeNested = !level0Only;
    return query;
}

}  // namespace

std::unique_ptr<ItemList> WordIndex::ListItemsOf(std::string_view word, bool code, bool strings,
                                                 bool comments, bool level0Only) {
    return ListItems(QueryOf(word, code, strings, comments, level0Only));
}

std::unique_ptr<ItemList> WordIndex::ListCodeItemsOf(std::string_view word, bool level0Only) {
    return ListItemsOf(word, true, false, false, level0Only);
}

void WordIndex::ExpectManyLookups() {
    FullRescanIfNeeded();  // the rescan would replace what is read now
    items_->CopyBlocks();
}

void WordIndex::ListCodeFilesOf(std::vector<std::string>& files, std::string_view word,
                                bool level0Only) {
    ListFiles(files, QueryOf(word, true, false, false, level0Only));
}

// A save that raised leaves the reader closed, so enumeration cannot count on finding it open.
void WordIndex::EnsureReaderOpen() {
    if (!wordList_.IsOpen()) {
        wordList_.Open();
    }
}

std::uint64_t WordIndex::StartWordEnumeration(std::string_view text, CategoryFlags mask) {
    enumerationMask_ = mask;
    enumerationHasWildcard_ = text.find('*') != std::string_view::npos;
    enumerationPattern_ = std::string(text);
    // Has to come before the position is looked up: a rescan replaces the word list, and a
    // position in the old file would mean nothing in the new one.
    FullRescanIfNeeded();
    EnsureReaderOpen();
    // This only finds where to start; NextWord does the filtering by pattern and category.
    if (text.empty()) {
        enumerationPosition_ = 0;
    } else if (enumerationHasWildcard_) {
        enumerationPosition_ = wordList_.FindFirstMatch(text);
    } else {
        enumerationPosition_ = wordList_.FindPrefix(text);
    }
    return enumerationPosition_;
}

bool WordIndex::NextWord(std::string& word) {
    word.clear();
    FullRescanIfNeeded();
    EnsureReaderOpen();
    while (true) {
        const WordListReader::Line line = wordList_.ReadLine(enumerationPosition_);
        // Moved on before the tests, so that a line they reject is not read again.
        enumerationPosition_ = line.next;
        if (line.text.empty()) {
            return false;
        }
        if (enumerationHasWildcard_ && !MatchesPattern(line.text, enumerationPattern_)) {
            continue;
        }
        const auto [text, flags] = SplitWordLine(line.text);
        if (MatchesCategoryMask(enumerationMask_, flags)) {
            word.assign(text);
            return true;
        }
    }
}

// ReadSettings tells the settings apart by line number alone. A break inside the directories would
// push the wildcards and the rescan marker onto the wrong lines.
void RequireSettingText(const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos) {
        RaiseMessage(FormatText("'%s' cannot be stored as a setting: it contains a line break.",
                                text.c_str()));
    }
}

int WordIndex::SetDirectories(const std::string& directories) {
    RequireSettingText(directories);
    if (directories == directories_) {
        return 0;
    }
    // Set before the write, so that the new text and the marker reach the file together and a
    // crash cannot leave new directories without the rescan they need.
    needsRescan_ = 1;
    directories_ = directories;
    WriteSettings();
    return 1;
}

int WordIndex::SetWildcards(const std::string& wildcards) {
    RequireSettingText(wildcards);
    if (wildcards == wildcards_) {
        return 0;
    }
    needsRescan_ = 1;
    wildcards_ = wildcards;
    WriteSettings();
    return 1;
}

int WordIndex::RequestRescan() {
    if (needsRescan_ == 1) {
        return 1;
    }
    // As with a changed setting, the marker goes to the file at once and so outlasts the process.
    needsRescan_ = 1;
    WriteSettings();
    return 0;
}

void WordIndex::GetFiles(std::vector<std::string>& files) {
    files = files_.Paths();
}

std::uint16_t WordIndex::FileNumber(const std::string& path) const {
    return files_.Find(path);
}

std::uint16_t WordIndex::RegisterFile(const std::string& path) {
    const std::uint16_t number = files_.Register(path);
    modified_ = true;
    return number;
}

// The file's items stay in their chains; IsListed passes over them from now on.
void WordIndex::RetireFile(std::uint16_t number) {
    files_.Retire(number);
    modified_ = true;
}

std::uint32_t WordIndex::FileTime(std::uint16_t number) const {
    return files_.Time(number);
}

void WordIndex::SetFileTime(std::uint16_t number, std::uint32_t time) {
    files_.SetTime(number, time);
    modified_ = true;
}

// Works out from which time on recorded file times are racy. A time not before the start of the
// scan is racy, because a later write within the same second would leave it unchanged and go
// unnoticed. met tells whether this scan came upon a file. Nothing is stored here: the next Save
// does that once the tables are committed.
void WordIndex::EndScan(std::uint32_t scanStart, const std::function<bool(std::uint16_t)>& met) {
    bool unmetRacy = false;  // racy files this scan did not read again stay racy
    bool newRacy = false;
    // File numbers start at 1. Entries without a time or a path are passed over below, as they
    // have no time to mistrust.
    for (std::size_t n = 1; n <= files_.Count(); ++n) {
        const auto number = static_cast<std::uint16_t>(n);
        const std::uint32_t time = files_.Time(number);
        if (time == 0 || files_.Path(number).empty()) {
            continue;
        }
        if (met(number)) {
            newRacy = newRacy || time >= scanStart;
        } else {
            unmetRacy = unmetRacy || IsRacy(time);
        }
    }
    // Racy files left unread keep the older limit: with racyFrom_ 100 and a scan started at 200 it
    // stays 100. With none of them left it becomes 200 if this scan met racy files, and otherwise
    // 0, for none.
    if (unmetRacy) {
        racyFrom_ = newRacy ? std::min(racyFrom_, scanStart) : racyFrom_;
    } else {
        racyFrom_ = newRacy ? scanStart : 0;
    }
}

}  // namespace trovine
