/*
 * Checks the archive format in both directions. Values go through an ArchiveWriter into a memory
 * file, and the result is compared with bytes built by hand; strings are then read back with an
 * ArchiveReader. Damaged or truncated input has to raise a MessageException that names the file,
 * whether the reader meets it in a string or is asked for more room than is left.
 */
#include <gtest/gtest.h>

#include "index/Archive.h"
#include "tests/index/IndexTestSupport.h"

namespace trovine {
namespace {

using testing::Bytes;
using testing::MemoryStorageFile;

std::string Archived(const std::function<void(ArchiveWriter&)>& write) {
    MemoryStorageFile file;
    ArchiveWriter out(file, 0, 7);  // a small buffer, so that writes cross it
    write(out);
    // Finish comes before the bytes are taken, as the writer works through a buffer.
    out.Finish();
    return file.bytes;
}

TEST(Archive, WritesEveryLengthAndCountForm) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // The lengths sit on both sides of each change of form. Up to 254 one byte is enough; from 255
    // a 0xFF byte and a WORD follow; from 0xFFFE the WORD is 0xFFFF and a DWORD holds the length.
    const Case cases[] = {
        {0, Bytes().U8(0)},
        {254, Bytes().U8(254)},
        {255, Bytes().U8(0xFF).U16(255)},
        {300, Bytes().U8(0xFF).U16(300)},
        {0xFFFD, Bytes().U8(0xFF).U16(0xFFFD)},
        {0xFFFE, Bytes().U8(0xFF).U16(0xFFFF).U32(0xFFFE)},
        {70000, Bytes().U8(0xFF).U16(0xFFFF).U32(70000)},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const std::string bytes = Archived([&](ArchiveWriter& out) { out.String(text); });
        EXPECT_EQ(bytes, c.prefix + text) << c.length;
        ArchiveReader in(bytes, "f");
        EXPECT_EQ(in.String(), text);
        EXPECT_EQ(in.Remaining(), 0u);
    }
    // A count has no one-byte form, and its WORD reaches one further than that of a string: 0xFFFE
    // still fits, and 0xFFFF is the first to need the DWORD.
    EXPECT_EQ(Archived([](ArchiveWriter& out) { out.Count(0xFFFE); }), Bytes().U16(0xFFFE).str());
    EXPECT_EQ(Archived([](ArchiveWriter& out) { out.Count(0xFFFF); }),
              Bytes().U16(0xFFFF).U32(0xFFFF).str());
    // Fields follow each other without padding: 4 + 2 + 1 = 7 bytes.
    EXPECT_EQ(Archived([](ArchiveWriter& out) {
                  out.Dword(0x01020304);
                  out.Word(0x0506);
                  out.Byte(7);
              }),
              Bytes().U32(0x01020304).U16(0x0506).U8(7).str());
}

TEST(Archive, ReaderRaisesInsteadOfReadingPastTheEnd) {
    const std::string cases[] = {
        "",                                            // no byte at all
        Bytes().U8(5).Text("abc"),                     // string shorter than its length
        Bytes().U8(0xFF).U16(300).Text("x"),           // long form, few bytes
        Bytes().U8(0xFF).U16(0xFFFF).U32(0xFFFFFFFF),  // 4 GB claimed
        Bytes().U8(0xFF).U16(0xFFFE),                  // a form that is never written
        Bytes().U8(0xFF).U8(1),                        // length cut inside its WORD
    };
    for (const std::string& bytes : cases) {
        ArchiveReader in(bytes, "db/Symbols.Idx");
        try {
            in.String();
            ADD_FAILURE() << "no exception for " << ::testing::PrintToString(bytes);
        } catch (const MessageException& e) {
            EXPECT_NE(e.text().find("'db/Symbols.Idx' is damaged"), std::string::npos) << e.text();
        }
    }
    // Reading the DWORD uses up all four bytes, so room for even one byte more must be refused.
    const std::string oneDword = Bytes().U32(1000);
    ArchiveReader counts(oneDword, "f");
    counts.Dword();
    EXPECT_THROW(counts.RequireRoomFor(1, 1), MessageException);
    // The count itself reads without error. Room for that many 9-byte items, 38654705655 bytes, is
    // what gets refused, with 8 bytes left.
    const std::string hugeCount = Bytes().U16(0xFFFF).U32(0xFFFFFFFF).Zeros(8);
    ArchiveReader huge(hugeCount, "f");
    EXPECT_EQ(huge.Count(), 0xFFFFFFFFu);
    EXPECT_THROW(huge.RequireRoomFor(0xFFFFFFFFu, 9), MessageException);
}

}  // namespace
}  // namespace trovine
