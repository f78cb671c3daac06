// Opens a database folder made from fuzzed bytes, runs enumerations and listings on it,
// adds items, saves and reads it again. Whatever the bytes, opening and using the
// database must end in a MessageException or work; it must never crash, hang or
// allocate without bound.
//
// Input: 20 header bytes of "Symbols.Idx", then three sections each led by a
// little-endian 16-bit length: the start of the item blocks (zero-padded to the
// header's block count when that is small), the archived tables, and "Symbols.txt";
// the rest is "Settings.txt". Missing parts are empty.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "Utils/Log.h"
#include "Utils/Message.h"
#include "index/WordIndex.h"

namespace {

using trovine::CategoryFlags;
using trovine::ItemRecord;
using trovine::WordIndex;

constexpr std::uint32_t kBlockSize = trovine::LinkedItemFile::kBlockSize;
constexpr std::uint32_t kMaxPaddedBlocks = 2;

// Adds a few items when a full rescan is due, so that rescans, adds and saves run too.
class FuzzScanner : public trovine::Scanner {
public:
    void ScanDirectories(WordIndex& index, const std::string& directories,
                         const std::string& wildcards) override {
        const std::uint16_t file = index.RegisterFile(wildcards);
        for (std::size_t i = 0; i < directories.size() && i < 16; ++i) {
            index.AddItem(directories.substr(i, 3),
                          ItemRecord{file, 1, 0, static_cast<CategoryFlags>(i * 0x81)});
        }
    }
    void ScanFile(WordIndex&, const std::string&) override {}
};

FuzzScanner scanner;

class Input {
public:
    explicit Input(std::string_view bytes) : bytes_(bytes) {}
    std::string_view Take(std::size_t size) {
        const std::string_view part = bytes_.substr(0, size);
        bytes_.remove_prefix(part.size());
        return part;
    }
    std::string_view Section() {
        const std::string_view length = Take(2);
        if (length.size() < 2) {
            return {};
        }
        return Take(static_cast<unsigned char>(length[0]) | static_cast<unsigned char>(length[1])
                                                                << 8);
    }
    std::string_view Rest() { return Take(bytes_.size()); }

private:
    std::string_view bytes_;
};

std::uint32_t BlockCountOf(std::string_view header) {
    if (header.size() < 16) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(header[12 + i]);
    }
    return value;
}

void WriteAt(int fd, std::uint64_t offset, std::string_view bytes) {
    if (!bytes.empty() &&
        ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) < 0) {
        std::abort();
    }
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    WriteAt(fd, 0, bytes);
    ::close(fd);
}

void WriteItemFile(const std::filesystem::path& path, std::string_view header,
                   std::string_view items, std::uint64_t tablesOffset, std::string_view tables) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    WriteAt(fd, 0, header);
    WriteAt(fd, header.size(), items);
    if (::ftruncate(fd, static_cast<off_t>(tablesOffset)) != 0) {
        std::abort();
    }
    WriteAt(fd, tablesOffset, tables);
    ::close(fd);
}

// A fresh folder for one input, removed with its files when the input is done.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trovine-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void Exercise(WordIndex& db) {
    std::string first;
    db.StartWordEnumeration("", 7);
    db.NextWord(first);
    const std::string prefix = first.substr(0, 2);
    const std::pair<std::string, CategoryFlags> enumerations[] = {
        {"", 7}, {prefix, 0x81}, {"*" + prefix, 0x1007}, {prefix + "*1", 0x107}, {"zz", 1},
    };
    for (const auto& [text, mask] : enumerations) {
        db.StartWordEnumeration(text, mask);
        std::string word;
        for (int i = 0; i < 40 && db.NextWord(word); ++i) {
            db.ListItemsOf(word, true, true, true, i % 2 == 0);
        }
    }
    db.ListItemsOf(first, true, true, true, false);
    std::vector<std::string> files;
    db.ListCodeFilesOf(files, prefix, true);
    db.GetFiles(files);
}

// Adds items to the database as it was opened (its words still archived), saves, and
// reads the result back.
void ExtendAndReopen(std::unique_ptr<WordIndex>& db, const std::string& folder) {
    const std::uint16_t file = db->RegisterFile("added.c");
    for (const char* word : {"_", "m", "zz"}) {
        db->AddItem(word, ItemRecord{file, 1, 0, 0x81});
    }
    db->Save();
    db.reset();
    db = WordIndex::Open(folder, &scanner);
    Exercise(*db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    trovine::SetLogLevel(0);  // damage reports would go to the user's log file
    Input input(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view header = input.Take(20);
    const std::string_view items = input.Section();
    const std::string_view tables = input.Section();
    // Small block counts get their blocks (zeros after the given bytes, kept sparse);
    // larger ones stay short, which is damage of its own.
    std::uint64_t tablesOffset = header.size() + items.size();
    const std::uint32_t blocks = BlockCountOf(header);
    if (header.size() == 20 && blocks <= kMaxPaddedBlocks) {
        tablesOffset = std::max<std::uint64_t>(tablesOffset, 20 + blocks * kBlockSize);
    }
    const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path();
    WriteItemFile(folder / "Symbols.Idx", header, items, tablesOffset, tables);
    WriteFile(folder / "Symbols.txt", input.Section());
    WriteFile(folder / "Settings.txt", input.Rest());
    try {
        auto db = WordIndex::Open(folder.string(), &scanner);
        Exercise(*db);
        ExtendAndReopen(db, folder.string());
    } catch (const trovine::MessageException&) {
        // A clear refusal is a valid outcome.
    }
    return 0;
}
