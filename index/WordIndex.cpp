#include "index/WordIndex.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "Utils/FileUtil.h"
#include "Utils/Log.h"
#include "Utils/Message.h"
#include "Utils/TitleProgress.h"
#include "Utils/UserInterface.h"
#include "index/Archive.h"
#include "index/WordMatch.h"

namespace trovine {
namespace {

Scanner* installedScanner = nullptr;

constexpr const char* kSharingHint = "Possibly the file is already used by an other application.";
constexpr const char* kNeedsRescanMarker = "needsReScan";
constexpr std::size_t kSettingsLines = 3;

[[noreturn]] void RaiseCannotOpenDatabase(const std::string& path, int error) {
    const std::string reason = SystemErrorText(error);
    RaiseMessage(FormatText("Cannot open file '%s'\n%s\n\n%s", path.c_str(),
                            IsSharingViolation(error) ? kSharingHint : "", reason.c_str()));
}

// Opens the item data file with the exclusive lock, creating it (and its folders) when
// it does not exist. created tells whether it was made here.
File OpenItemDataFile(const std::string& path, bool& created) {
    File file;
    created = false;
    if (file.Open(path, O_RDWR | O_NOCTTY, File::Lock::kExclusive)) {
        return file;
    }
    int error = errno;
    if (error == ENOENT) {
        CreateDirectories(path);
        if (file.Open(path, O_RDWR | O_NOCTTY | O_CREAT | O_EXCL, File::Lock::kExclusive)) {
            created = true;
            return file;
        }
        error = errno;
    }
    RaiseCannotOpenDatabase(path, error);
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
    std::vector<std::string> lines(1);
    char chunk[4096];
    for (std::uint64_t offset = 0;; offset += sizeof chunk) {
        std::size_t got = 0;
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
    lines.resize(count);
    return lines;
}

}  // namespace

void InstallScanner(Scanner* scanner) {
    installedScanner = scanner;
}
Scanner* InstalledScanner() {
    return installedScanner;
}

std::unique_ptr<WordDatabase> OpenWordDatabase(const std::string& folderPath) {
    return WordIndex::Open(folderPath);
}

std::unique_ptr<WordIndex> WordIndex::Open(const std::string& folderPath,
                                           const StorageFileWrapper& wrap) {
    const std::string folder = WithTrailingSlash(ToForwardSlashes(folderPath));
    const std::string itemPath = MakeFileName(folder, "Symbols", "Idx");
    bool created = false;
    File file = OpenItemDataFile(itemPath, created);
    std::unique_ptr<StorageFile> storage =
        std::make_unique<LockedStorageFile>(std::move(file), itemPath);
    if (wrap) {
        storage = wrap(std::move(storage));
    }
    std::unique_ptr<WordIndex> index(new WordIndex(folder, std::move(storage)));
    try {
        index->Load(created);
    } catch (const MessageException&) {
        // A database that failed while being created must not stay behind as an empty
        // item data file, which would read as an illegal format from then on.
        if (created && !index->IsModified()) {
            index.reset();
            ::unlink(itemPath.c_str());
        }
        throw;
    }
    return index;
}

WordIndex::WordIndex(std::string folderPath, std::unique_ptr<StorageFile> itemFile)
    : folderPath_(std::move(folderPath)),
      itemPath_(MakeFileName(folderPath_, "Symbols", "Idx")),
      wordListPath_(MakeFileName(folderPath_, "Symbols", "txt")),
      settingsPath_(MakeFileName(folderPath_, "Settings", "txt")),
      itemFile_(std::move(itemFile)),
      items_(std::make_unique<LinkedItemFile>(*itemFile_, kCacheBlocks)),
      wordList_(wordListPath_) {}

WordIndex::~WordIndex() {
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
    if (created) {
        items_->Reset();
    } else {
        items_->Load();
    }
    items_->CheckInvariants();
    modified_ = false;
    needsRescan_ = 0;
    wordListChanged_ = false;
    if (created) {
        CreateEmptyFile(wordListPath_);
        CreateEmptyFile(settingsPath_);
        wildcards_ = kDefaultWildcards;
        WriteSettings();
        modified_ = true;
    } else {
        LoadTables(items_->TablesOffset());
        ReadSettings();
    }
    wordList_.Open();
    enumerationPosition_ = 0;
}

void WordIndex::LoadTables(std::uint64_t offset) {
    TitleProgress progress("Loading ...");
    const std::uint64_t length = itemFile_->Length();
    if (length < offset) {
        RaiseDamaged(itemPath_, "it is shorter than its item blocks");
    }
    DropArchive();
    words_.Clear();
    tables_ = itemFile_->ReadRegion(offset, static_cast<std::size_t>(length - offset));
    ArchiveReader in(tables_->Bytes(), itemPath_);

    fileNumbers_.clear();
    fileNumbersBuilt_ = false;
    fileNames_.clear();
    const std::uint32_t fileCount = in.Count();
    if (fileCount > kMaxFiles) {
        in.RaiseDamaged("its file table has more than 65534 entries");
    }
    in.RequireRoomFor(fileCount, 1);
    fileNames_.reserve(fileCount);
    for (std::uint32_t i = 0; i < fileCount; ++i) {
        fileNames_.emplace_back(in.String());
    }
    if (in.Dword() != fileCount) {
        in.RaiseDamaged("its file times do not match its file names");
    }
    in.RequireRoomFor(fileCount, 4);
    fileTimes_.resize(fileCount);
    for (std::uint32_t& time : fileTimes_) {
        time = in.Dword();
    }

    archivedWordCount_ = in.Dword();
    in.RequireRoomFor(archivedWordCount_, 9);
    archivedWords_ = in.Rest();
    wordsArchived_ = true;
}

void WordIndex::DropArchive() {
    wordsArchived_ = false;
    archivedWords_ = {};
    archivedWordCount_ = 0;
    tables_.reset();
}

WordEntry WordIndex::ReadArchivedEntry(ArchiveReader& in, std::string_view& word) const {
    word = in.String();
    WordEntry entry;
    entry.newestItem = in.Dword();
    entry.flags = in.Dword();
    if (entry.newestItem == 0 || entry.newestItem >= items_->ItemCount()) {
        in.RaiseDamaged("a word's newest item is out of range");
    }
    return entry;
}

bool WordIndex::FindWord(std::string_view word, WordEntry& entry) {
    if (word.empty()) {
        return false;
    }
    if (wordsArchived_) {
        return FindArchivedWord(word, entry);
    }
    const WordEntry* found = words_.Find(word);
    if (found != nullptr) {
        entry = *found;
    }
    return found != nullptr;
}

bool WordIndex::FindArchivedWord(std::string_view word, WordEntry& entry) const {
    ArchiveReader in(archivedWords_, itemPath_);
    std::string_view previous;
    for (std::uint32_t i = 0; i < archivedWordCount_; ++i) {
        std::string_view current;
        entry = ReadArchivedEntry(in, current);
        if (i > 0 && CompareWords(previous, current) >= 0) {
            in.RaiseDamaged("its words are out of order");
        }
        const int order = CompareWords(current, word);
        if (order >= 0) {
            return order == 0;
        }
        previous = current;
    }
    return false;
}

void WordIndex::LoadWords() {
    if (!wordsArchived_) {
        return;
    }
    words_.AdoptBacking(std::vector<char>(archivedWords_.begin(), archivedWords_.end()));
    ArchiveReader in(words_.Backing(), itemPath_);
    words_.Reserve(archivedWordCount_);
    for (std::uint32_t i = 0; i < archivedWordCount_; ++i) {
        std::string_view word;
        const WordEntry entry = ReadArchivedEntry(in, word);
        if (!words_.AppendLoaded(word, entry)) {
            in.RaiseDamaged("its words are out of order");
        }
    }
    DropArchive();
}

void WordIndex::StoreTables(std::uint64_t offset) {
    TitleProgress progress("Saving...");
    wordList_.Close();
    ArchiveWriter out(*itemFile_, offset);
    out.Count(static_cast<std::uint32_t>(fileNames_.size()));
    for (const std::string& name : fileNames_) {
        out.String(name);
    }
    out.Dword(static_cast<std::uint32_t>(fileTimes_.size()));
    for (std::uint32_t time : fileTimes_) {
        out.Dword(time);
    }
    const std::vector<WordTable::Slot>& ordered = words_.Ordered();
    out.Dword(static_cast<std::uint32_t>(ordered.size()));
    for (const WordTable::Slot& slot : ordered) {
        out.String(slot.word);
        out.Dword(slot.entry.newestItem);
        out.Dword(slot.entry.flags);
    }
    out.Finish();
    if (wordListChanged_) {
        WriteWordList(wordListPath_, ordered);
        wordListChanged_ = false;
    }
    wordList_.Open();
}

void WordIndex::Save() {
    if (!modified_) {
        return;
    }
    TitleProgress progress("Saving ...");
    LoadWords();
    items_->Flush();
    StoreTables(items_->TablesOffset());
    modified_ = false;
}

void WordIndex::WriteSettings() {
    File file;
    OpenOrRaise(file, settingsPath_, O_WRONLY | O_NOCTTY);
    const std::string text = directories_ + "\r\n" + wildcards_ + "\r\n" +
                             (needsRescan_ != 0 ? kNeedsRescanMarker : "0") + "\r\n";
    if (!file.WriteAt(0, text.data(), text.size()) ||
        ::ftruncate(file.Descriptor(), static_cast<off_t>(text.size())) != 0) {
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
    needsRescan_ = lines[2] == "0" ? 0 : 1;
}

void WordIndex::Clear() {
    fileNumbers_.clear();
    fileNumbersBuilt_ = true;
    fileNames_.clear();
    fileTimes_.clear();
    DropArchive();
    items_->Reset();
    words_.Clear();
    wordListChanged_ = true;
    modified_ = true;
}

void WordIndex::AddItem(std::string_view word, const ItemRecord& record) {
    LoadWords();
    WordEntry* entry = words_.Find(word);
    const CategoryFlags oldFlags = entry != nullptr ? entry->flags : 0;
    const std::uint32_t n = items_->Append(record, entry != nullptr ? entry->newestItem : 0);
    const CategoryFlags newFlags = oldFlags | record.flags;
    if (entry != nullptr) {
        entry->newestItem = n;
        entry->flags = newFlags;
    } else {
        words_.Insert(word, WordEntry{n, newFlags});
    }
    if (newFlags != oldFlags) {
        wordListChanged_ = true;
    }
    modified_ = true;
}

Scanner& WordIndex::RequireScanner() const {
    if (installedScanner == nullptr) {
        RaiseMessage(FormatText("Cannot scan the database '%s': no scanner is available.",
                                folderPath_.c_str()));
    }
    return *installedScanner;
}

void WordIndex::FullRescanIfNeeded() {
    if (needsRescan_ == 0) {
        return;
    }
    // Checked before clearing, so that a database is never emptied without a rescan.
    Scanner& scanner = RequireScanner();
    Clear();
    scanner.ScanDirectories(*this, directories_, wildcards_);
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
    ScanDirectories(directories_, wildcards_);
    Save();
}

bool WordIndex::IsListed(const Item& item, const ItemQuery& query) const {
    const CategoryFlags flags = item.record.flags;
    const bool category = ((flags & FlagCode) != 0 && query.includeCode) ||
                          ((flags & FlagStrings) != 0 && query.includeStrings) ||
                          ((flags & FlagComments) != 0 && query.includeComments);
    const bool level = ((flags & FlagLevel0) != 0 && query.includeLevel0) ||
                       ((flags & FlagNested) != 0 && query.includeNested);
    const std::uint16_t number = item.record.fileNumber;
    return category && level && number >= 1 && number <= fileNames_.size() &&
           !fileNames_[number - 1].empty();
}

std::unique_ptr<ItemList> WordIndex::ListItems(const ItemQuery& query) {
    FullRescanIfNeeded();
    auto list = std::make_unique<ItemList>();
    WordEntry entry;
    if (!FindWord(query.word, entry)) {
        return list;
    }
    list->reserve(100);
    for (std::uint32_t n = entry.newestItem; n != 0;) {
        const Item item = items_->At(n);
        if (IsListed(item, query)) {
            list->push_back(ItemListEntry{fileNames_[item.record.fileNumber - 1],
                                          item.record.value1, item.record.value2, 0, "", "",
                                          item.record.flags});
        }
        if (item.link >= n) {
            // Links always point to older items; anything else is damage, and following
            // it could loop. The items listed so far are valid.
            LogError(
                FormatText("The database file '%s' is damaged: item %u of '%s' links to item %u.",
                           itemPath_.c_str(), n, query.word.c_str(), item.link));
            break;
        }
        n = item.link;
    }
    return list;
}

std::unique_ptr<ItemList> WordIndex::ListItemsOf(std::string_view word, bool code, bool strings,
                                                 bool comments, bool level0Only) {
    ItemQuery query;
    query.word = std::string(word);
    query.includeCode = code;
    query.includeStrings = strings;
    query.includeComments = comments;
    query.includeLevel0 = true;
    query.includeNested = !level0Only;
    return ListItems(query);
}

std::unique_ptr<ItemList> WordIndex::ListCodeItemsOf(std::string_view word, bool level0Only) {
    return ListItemsOf(word, true, false, false, level0Only);
}

void WordIndex::ListCodeFilesOf(std::vector<std::string>& files, std::string_view word,
                                bool level0Only) {
    files.clear();
    const std::unique_ptr<ItemList> list = ListCodeItemsOf(word, level0Only);
    for (ItemListEntry& entry : *list) {
        files.push_back(std::move(entry.path));
    }
}

void WordIndex::EnsureReaderOpen() {
    if (!wordList_.IsOpen()) {
        wordList_.Open();
    }
}

std::uint64_t WordIndex::StartWordEnumeration(std::string_view text, CategoryFlags mask) {
    enumerationMask_ = mask;
    enumerationHasWildcard_ = text.find('*') != std::string_view::npos;
    enumerationPattern_ = std::string(text);
    FullRescanIfNeeded();
    EnsureReaderOpen();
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

int WordIndex::SetDirectories(const std::string& directories) {
    if (directories == directories_) {
        return 0;
    }
    needsRescan_ = 1;
    directories_ = directories;
    WriteSettings();
    return 1;
}

int WordIndex::SetWildcards(const std::string& wildcards) {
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
    needsRescan_ = 1;
    WriteSettings();
    return 0;
}

void WordIndex::GetFiles(std::vector<std::string>& files) {
    files = fileNames_;
}

std::unordered_map<std::string, std::uint16_t>& WordIndex::FileNumbers() const {
    if (!fileNumbersBuilt_) {
        fileNumbers_.reserve(fileNames_.size());
        for (std::size_t i = 0; i < fileNames_.size(); ++i) {
            if (!fileNames_[i].empty()) {
                fileNumbers_[fileNames_[i]] = static_cast<std::uint16_t>(i + 1);
            }
        }
        fileNumbersBuilt_ = true;
    }
    return fileNumbers_;
}

std::uint16_t WordIndex::FileNumber(const std::string& path) const {
    const auto& numbers = FileNumbers();
    const auto it = numbers.find(path);
    return it == numbers.end() ? 0 : it->second;
}

std::uint16_t WordIndex::RegisterFile(const std::string& path) {
    if (fileNames_.size() >= kMaxFiles) {
        RaiseMessage(
            FormatText("Cannot add the file '%s' to the database: it holds at most %d files.",
                       path.c_str(), static_cast<int>(kMaxFiles)));
    }
    fileNames_.push_back(path);
    fileTimes_.push_back(0);
    const auto number = static_cast<std::uint16_t>(fileNames_.size());
    FileNumbers()[path] = number;
    modified_ = true;
    return number;
}

void WordIndex::RetireFile(std::uint16_t number) {
    if (number == 0 || number > fileNames_.size()) {
        RaiseMessage("Index out of range");
    }
    std::string& name = fileNames_[number - 1];
    auto& numbers = FileNumbers();
    const auto it = numbers.find(name);
    if (it != numbers.end() && it->second == number) {
        numbers.erase(it);
    }
    name.clear();
    modified_ = true;
}

std::uint32_t WordIndex::FileTime(std::uint16_t number) const {
    return (number == 0 || number > fileTimes_.size()) ? 0 : fileTimes_[number - 1];
}

void WordIndex::SetFileTime(std::uint16_t number, std::uint32_t time) {
    if (number == 0 || number > fileTimes_.size()) {
        RaiseMessage("Index out of range");
    }
    fileTimes_[number - 1] = time;
    modified_ = true;
}

}  // namespace trovine
