#include "view/PreviewDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Utils/ErrorReport.h"
#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "Utils/SourceText.h"
#include "Utils/TextUtil.h"
#include "platform/File.h"

namespace trovine {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the UTF-8 character at text[i], advancing i; none when the bytes there are
// not well-formed (stray or missing continuation bytes, overlong forms, surrogates,
// values above U+10FFFF).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - i < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(byte)) {
            return std::nullopt;
        }
        value = value << 6 | (byte & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    i += length;
    return value;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII, the common case, are passed eight bytes at a time.
        std::uint64_t block;
        if (bytes.size() - i >= 8 &&
            (std::memcpy(&block, bytes.data() + i, 8), (block & 0x8080808080808080ULL) == 0)) {
            i += 8;
        } else if (!NextCodePoint(bytes, i)) {
            return false;
        }
    }
    return true;
}

// Appends Latin-1 bytes as UTF-8: runs of ASCII at once, each other byte as two.
void AppendLatin1(std::string& out, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto high = std::find_if(bytes.begin(), bytes.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x80;
        });
        out.append(bytes.begin(), high);
        if (high == bytes.end()) {
            return;
        }
        const auto byte = static_cast<unsigned char>(*high);
        out += static_cast<char>(0xC0 | byte >> 6);
        out += static_cast<char>(0x80 | (byte & 0x3F));
        bytes.remove_prefix(static_cast<std::size_t>(high - bytes.begin()) + 1);
    }
}

void AppendBytes(std::string& out, std::string_view bytes) {
    out.append(bytes);
}

// The encoded bytes of a UTF-8 text; none when it holds a character the encoding
// cannot store (or is not well-formed UTF-8).
std::optional<std::string> Encode(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::kUtf8) {
        return std::string(text);
    }
    std::string out;
    out.reserve(encoding == TextEncoding::kLatin1 ? text.size() : 2 * text.size());
    const bool bigEndian = encoding == TextEncoding::kUtf16BigEndian;
    const auto unit = [&out, bigEndian](char32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<char32_t> c = NextCodePoint(text, i);
        if (!c || (encoding == TextEncoding::kLatin1 && *c > 0xFF)) {
            return std::nullopt;
        }
        if (encoding == TextEncoding::kLatin1) {
            out += static_cast<char>(*c);
        } else if (*c < 0x10000) {
            unit(*c);
        } else {
            unit(0xD800 + ((*c - 0x10000) >> 10));
            unit(0xDC00 + ((*c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string_view MarkOf(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::kUtf16LittleEndian:
            return "\xFF\xFE";
        case TextEncoding::kUtf16BigEndian:
            return "\xFE\xFF";
        default:
            return kUtf8Mark;
    }
}

// The widget text of source: each piece between line ends decoded by append, and
// every "\r\n" and lone "\r" turned into "\n"; style is set from the counts of the two
// kinds of line end. One pass, so that a large file costs one output buffer.
template <typename Append>
std::string ToWidgetLines(std::string_view source, std::size_t reserve, LineEndStyle& style,
                          Append append) {
    std::string out;
    out.reserve(reserve);
    std::size_t crlf = 0;
    std::size_t other = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = source.find_first_of("\r\n", start);
        append(out, source.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        out += '\n';
        const bool pair = source.compare(end, 2, "\r\n") == 0;
        (pair ? crlf : other) += 1;
        start = end + (pair ? 2 : 1);
    }
    style = crlf > other ? LineEndStyle::kCrLf : LineEndStyle::kLf;
    return out;
}

// The offset in decoded where the widget text's first count characters end (each
// "\r\n" there is one character "\n" of the widget text).
std::size_t DecodedOffsetFromFront(std::string_view decoded, std::size_t count) {
    std::size_t i = 0;
    for (; count > 0; --count) {
        i += decoded.compare(i, 2, "\r\n") == 0 ? 2 : 1;
    }
    return i;
}

// The offset in decoded where its last count widget characters begin.
std::size_t DecodedOffsetFromBack(std::string_view decoded, std::size_t count) {
    std::size_t i = decoded.size();
    for (; count > 0; --count) {
        i -= i >= 2 && decoded.compare(i - 2, 2, "\r\n") == 0 ? 2 : 1;
    }
    return i;
}

[[noreturn]] void RaiseSaveFailure(const std::string& path, const std::string& reason) {
    RaiseMessage("Cannot save the file '" + path + "'.\n\n" + reason);
}

}  // namespace

void PreviewDocument::Load(const std::string& path) {
    // The time is taken before the bytes, so that a change while reading makes the
    // next preview load the file again.
    const std::uint32_t time = FileModificationTime(path);
    std::string bytes;
    if (!ReadWholeFile(bytes, path, false)) {
        std::string errors = TakePendingErrors();
        RaiseMessage(errors.empty() ? "Cannot open file '" + path + "'" : errors);
    }
    const bool utf16 =
        bytes.size() >= 2 && (bytes.compare(0, 2, MarkOf(TextEncoding::kUtf16LittleEndian)) == 0 ||
                              bytes.compare(0, 2, MarkOf(TextEncoding::kUtf16BigEndian)) == 0);
    TextEncoding encoding = TextEncoding::kUtf8;
    bool mark = false;
    bool exact = true;
    LineEndStyle lineEnds = LineEndStyle::kLf;
    std::string text;
    if (utf16) {
        encoding =
            bytes[0] == '\xFF' ? TextEncoding::kUtf16LittleEndian : TextEncoding::kUtf16BigEndian;
        mark = true;
        std::string decoded = bytes;
        ToSourceText(decoded);
        const std::optional<std::string> again = Encode(decoded, encoding);
        exact = again && std::string_view(bytes).substr(2) == *again;
        text = ToWidgetLines(decoded, decoded.size(), lineEnds, AppendBytes);
    } else if (IsValidUtf8(bytes)) {
        mark = bytes.starts_with(kUtf8Mark);
        const std::string_view decoded =
            std::string_view(bytes).substr(mark ? kUtf8Mark.size() : 0);
        text = ToWidgetLines(decoded, decoded.size(), lineEnds, AppendBytes);
    } else {
        encoding = TextEncoding::kLatin1;
        text = ToWidgetLines(bytes, bytes.size() + bytes.size() / 8, lineEnds, AppendLatin1);
    }
    text_ = std::move(text);
    bytes_ = std::move(bytes);
    lineEnds_ = lineEnds;
    path_ = path;
    encoding_ = encoding;
    byteOrderMark_ = mark;
    exactEncoding_ = exact;
    modificationTime_ = time;
    loaded_ = true;
}

std::string PreviewDocument::Decoded() const {
    switch (encoding_) {
        case TextEncoding::kUtf8:
            return bytes_.substr(byteOrderMark_ ? kUtf8Mark.size() : 0);
        case TextEncoding::kLatin1: {
            std::string decoded;
            decoded.reserve(bytes_.size() + bytes_.size() / 8);
            AppendLatin1(decoded, bytes_);
            return decoded;
        }
        default: {
            std::string decoded = bytes_;
            ToSourceText(decoded);
            return decoded;
        }
    }
}

bool PreviewDocument::NeedsReload(std::string_view path) const {
    return !loaded_ || path != path_ || FileModificationTime(path) != modificationTime_;
}

std::string PreviewDocument::SavePromptText() const {
    return "The contents of '" + path_ + "' has changed.\n\nSave changes?";
}

bool PreviewDocument::Save(std::string_view widgetText) {
    if (!IsEdited(widgetText)) {
        return false;
    }
    if (!exactEncoding_) {
        RaiseSaveFailure(path_, "Its bytes are not valid UTF-16 and would change.");
    }
    // The unedited text around the edit keeps its own bytes. Cutting inside a
    // multi-byte character is harmless: both texts hold the same bytes up to the cut.
    const std::string_view old = text_;
    const std::size_t shorter = std::min(old.size(), widgetText.size());
    std::size_t prefix = static_cast<std::size_t>(
        std::mismatch(old.begin(), old.begin() + shorter, widgetText.begin()).first - old.begin());
    std::size_t suffix = static_cast<std::size_t>(
        std::mismatch(old.rbegin(), old.rbegin() + (shorter - prefix), widgetText.rbegin()).first -
        old.rbegin());
    const std::string_view edit = widgetText.substr(prefix, widgetText.size() - suffix - prefix);
    const std::string current = Decoded();
    std::string decoded(current, 0, DecodedOffsetFromFront(current, prefix));
    decoded +=
        lineEnds_ == LineEndStyle::kCrLf ? ReplaceAll(edit, "\n", "\r\n") : std::string(edit);
    decoded.append(current, DecodedOffsetFromBack(current, suffix));

    std::optional<std::string> bytes = Encode(decoded, encoding_);
    if (!bytes) {
        RaiseSaveFailure(path_, "The text holds characters that the file's encoding cannot store.");
    }
    if (byteOrderMark_) {
        bytes->insert(0, MarkOf(encoding_));
    }
    // A read-only file is not replaced, although its folder would allow the rename.
    if (::faccessat(AT_FDCWD, path_.c_str(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
        RaiseSaveFailure(path_, SystemErrorText(errno));
    }
    if (!WriteFileAtomic(path_, *bytes)) {
        RaiseSaveFailure(path_, SystemErrorText(errno));
    }
    bytes_ = std::move(*bytes);
    text_ = std::string(widgetText);
    modificationTime_ = FileModificationTime(path_);
    return true;
}

int PreviewScrollLines(int line, int firstVisibleLine) {
    return line - firstVisibleLine - 12;
}

}  // namespace trovine
