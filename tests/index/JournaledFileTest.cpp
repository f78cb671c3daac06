/*
 * Runs transactions of a JournaledFile whose data lives in memory while its journal is a real file
 * in a temporary directory. Writes are followed by a commit, a rollback or a recovery from the
 * journal left on disk, and the data bytes are then compared with those from before or after the
 * writes. The fixture keeps a borrowed pointer to the memory file, so its bytes can be read while
 * the JournaledFile that owns them is alive.
 */
#include "index/JournaledFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/index/IndexTestSupport.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::MemoryStorageFile;
using testing::TempDir;

// Bytes that differ at every offset, so that a misplaced restore shows.
std::string Pattern(std::size_t size, char salt) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // As 251 is prime, values repeat only after 251 bytes; salt 'a' (97) starts with 97, 128,
        // 159. The cast keeps a negative char from making the sum wrong.
        bytes[i] = static_cast<char>((i * 31 + static_cast<unsigned char>(salt)) % 251);
    }
    return bytes;
}

class JournaledFileTest : public ::testing::Test {
protected:
    // A JournaledFile over a memory file holding original; data() then shows its bytes.
    std::unique_ptr<JournaledFile> Open(const std::string& original) {
        auto memory = std::make_unique<MemoryStorageFile>(original);
        // The pointer is taken before the move gives the memory file to the JournaledFile. It
        // dangles once that file is destroyed.
        data_ = memory.get();
        return std::make_unique<JournaledFile>(std::move(memory), journal_);
    }
    const std::string& data() const { return data_->bytes; }
    bool JournalExists() const { return ::access(journal_.c_str(), F_OK) == 0; }

    TempDir dir_;
    // Built from dir_, which therefore has to be declared first.
    const std::string journal_ = dir_ / "Symbols.Idx-journal";
    MemoryStorageFile* data_ = nullptr;
};

TEST_F(JournaledFileTest, RollbackRestoresEveryCommittedByteAndTheLength) {
    const std::string original = Pattern(300000, 'a');
    struct Case {
        const char* name;
        std::function<void(JournaledFile&)> writes;
    };
    // The cases fall on both sides of the tail start at 200000. The write at 999 covers the five
    // bytes already changed at 1000, so a rollback must bring back what was there before the first
    // of the two. The write at 400000 lengthens the file, and Truncate(5) shortens it.
    const std::vector<Case> cases = {
        {"in the tail", [](JournaledFile& f) { f.Write(250000, "xyz", 3); }},
        {"before the tail and in the header",
         [](JournaledFile& f) {
             f.Write(10, "head", 4);
             f.Write(1000, "early", 5);
             f.Write(999, "overlapping", 11);
         }},
        {"past the end", [](JournaledFile& f) { f.Write(400000, "far", 3); }},
        {"cut short", [](JournaledFile& f) { f.Truncate(5); }},
        {"copied over", [](JournaledFile& f) { f.Copy(0, 200000, 150000); }},
    };
    for (const Case& c : cases) {
        auto file = Open(original);
        file->SetTailStart(200000);
        c.writes(*file);
        // Without this check, writes that never reached the data would let the rollback pass
        // unnoticed.
        EXPECT_TRUE(data() != original) << c.name;
        EXPECT_TRUE(file->InTransaction()) << c.name;
        file->Rollback();
        EXPECT_TRUE(data() == original) << c.name;
        EXPECT_FALSE(JournalExists()) << c.name;
    }
}

TEST_F(JournaledFileTest, CommitKeepsTheWritesAndRemovesTheJournal) {
    auto file = Open(Pattern(1000, 'b'));
    file->Write(500, "new", 3);
    file->Write(2000, "more", 4);
    // 2004 is the end of the last write, 2000 + 4.
    file->Commit(2004);
    EXPECT_FALSE(JournalExists());
    EXPECT_FALSE(file->InTransaction());
    // A copy, because data() returns a reference that would follow the next write.
    const std::string committed = data();
    file->Write(0, "later", 5);  // a new transaction from the committed state
    file->Rollback();
    EXPECT_TRUE(data() == committed);
}

TEST_F(JournaledFileTest, StartingOverRollsBackToAnEmptyFile) {
    auto file = Open(Pattern(5000, 'c'));
    file->Write(100, "abc", 3);
    // From here on the state to go back to is the empty file, so the rollback brings back neither
    // the 5000 original bytes nor "abc".
    file->StartOver();
    file->Write(0, "rebuilt", 7);
    file->Rollback();
    EXPECT_EQ(data(), "");
}

// A crash may cut the journal anywhere. Whatever is left, recovery never raises and
// never writes a byte that is not an original one; a whole journal restores all.
TEST_F(JournaledFileTest, RecoveryFromAJournalCutAnywhereWritesOnlyOriginalBytes) {
    const std::string original = Pattern(400, 'd');
    auto file = Open(original);
    file->SetTailStart(300);
    // Covers 350 to 449, so it overwrites 50 original bytes and adds 50 past the end. The next
    // write lies before the tail start.
    file->Write(350, Pattern(100, 'e').data(), 100);
    file->Write(40, Pattern(30, 'f').data(), 30);
    const std::string written = data();
    // The journal is read while the transaction is open, and both copies are made before reset
    // destroys the file that data() reads from.
    const std::string journal = dir_.Read("Symbols.Idx-journal");
    file.reset();
    for (std::size_t length = 0; length <= journal.size(); ++length) {
        SCOPED_TRACE(length);
        MemoryStorageFile data(written);
        // Recovery removes the journal, so each round writes it anew, one byte longer.
        dir_.Write("Symbols.Idx-journal", journal.substr(0, length));
        RecoverJournal(data, journal_);
        EXPECT_FALSE(JournalExists());
        if (length == journal.size()) {
            EXPECT_TRUE(data.bytes == original);
            continue;
        }
        // A cut journal may restore some places and not others, so each byte may be either the
        // written or the original one, but no third value.
        for (std::size_t i = 0; i < data.bytes.size(); ++i) {
            ASSERT_TRUE(data.bytes[i] == written[i] || data.bytes[i] == original[i]) << i;
        }
    }
}

TEST_F(JournaledFileTest, NoJournalMeansNothingToRecover) {
    MemoryStorageFile data("abc");
    EXPECT_FALSE(RecoverJournal(data, journal_));
    EXPECT_EQ(data.bytes, "abc");
}

// A write is never made before its journal record: when the journal cannot be
// written, the data stays as it was.
TEST_F(JournaledFileTest, JournalThatCannotBeWrittenStopsTheWrite) {
    auto memory = std::make_unique<MemoryStorageFile>(Pattern(100, 'g'));
    MemoryStorageFile* data = memory.get();
    // The directory "missing" does not exist, so no journal can be created there.
    JournaledFile file(std::move(memory), dir_ / "missing/Symbols.Idx-journal");
    EXPECT_THROW(file.Write(10, "x", 1), MessageException);
    EXPECT_EQ(data->bytes, Pattern(100, 'g'));
}

}  // namespace
}  // namespace trovine
