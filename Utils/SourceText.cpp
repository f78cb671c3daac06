/*
 * Reads source files and turns them into UTF-8 without a byte-order mark. The file's bytes are
 * read unchanged, then the mark at the start decides: UTF-16 of either byte order is decoded, a
 * UTF-8 mark is removed, and a text without these marks stays as it is. A large buffer per thread
 * is provided for callers to reuse.
 */
#include "Utils/SourceText.h"

#include <cstddef>

#include "Utils/FileUtil.h"
#include "Utils/HugePages.h"

namespace trovine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Six bits go into each following byte: 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    const auto byte = [&out](char32_t b) { out += static_cast<char>(b); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-8 form of the UTF-16 text after its byte-order mark.
std::string Utf16ToUtf8(const std::string& text, bool bigEndian) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Leaves out the two bytes of the mark, so the text must hold at least two; an odd last byte
    // is not counted.
    const std::size_t units = (text.size() - 2) / 2;
    const auto unitAt = [bytes, bigEndian](std::size_t i) -> char32_t {
        const unsigned char first = bytes[2 + 2 * i];
        const unsigned char second = bytes[3 + 2 * i];
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    out.reserve(units + units / 2);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            // Joins the ten low bits of each half: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // A surrogate without its partner has no valid UTF-8 form.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    // Half a unit at the end still leaves a visible mark.
    if (text.size() % 2 != 0) {
        AppendUtf8(out, kReplacement);
    }
    return out;
}

}  // namespace

void ToSourceText(std::string& text) {
    if (text.size() < 2) {
        return;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    if (first == 0xFF && second == 0xFE) {
        text = Utf16ToUtf8(text, false);
    } else if (first == 0xFE && second == 0xFF) {
        text = Utf16ToUtf8(text, true);
    } else if (first == 0xEF && second == 0xBB && text.size() >= 3 &&
               static_cast<unsigned char>(text[2]) == 0xBF) {
        text.erase(0, 3);
    }
}

// Each call on a thread returns the same string, so a later use there overwrites what an earlier
// caller left in it.
std::string& ThreadTextBuffer() {
    thread_local std::string buffer;
    if (buffer.capacity() < ReleaseWhenLarge::kLargestKeptText) {
        // Room for the largest text kept, at once: growing step by step to the largest
        // file read would touch fresh memory at every step, a page at a time.
        buffer.reserve(ReleaseWhenLarge::kLargestKeptText);
        OfferHugePages(buffer.data(), buffer.capacity());
    }
    return buffer;
}

bool ReadSourceText(std::string& out, const std::string& path, FileSignature* signature) {
    // Line ends stay as they are in the file. The signature describes the file's bytes, so its
    // size can differ from that of the decoded text.
    if (!ReadWholeFile(out, path, false, signature)) {
        return false;
    }
    ToSourceText(out);
    return true;
}

}  // namespace trovine
