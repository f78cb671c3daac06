/*
 * Writes a word list file through a buffer and searches one through a window, so neither side
 * holds the whole file. Add gathers lines in buffer_ and Finish writes them at offset_, so Finish
 * has to run before Sync for the last lines to reach the disk. On the reading side Fill is the one
 * place that reads the file: it keeps window_ equal to the bytes from windowStart_ on, and lowers
 * length_ when the file turns out shorter. FindPrefix and FindFirstMatch build on ReadLine and
 * return byte offsets that ReadLine accepts.
 */
#include "index/WordListFile.h"

#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <charconv>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "index/StorageFile.h"
#include "index/WordMatch.h"

namespace trovine {
namespace {

// Small reads for the probes of a search, large ones for reading lines in sequence.
constexpr std::size_t kProbeReadAhead = 0;
constexpr std::size_t kSequentialReadAhead = 64 * 1024;
constexpr std::size_t kWriteBuffer = 64 * 1024;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// atoi: optional blanks, an optional sign, then digits; wraps like a 32-bit value.
CategoryFlags ParseFlags(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic makes an overflow wrap. "-1" gives 0u - 1 = 4294967295, which undoes the
    // signed form that Add writes.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    return negative ? 0u - value : value;
}

}  // namespace

WordListWriter::WordListWriter(const std::string& path) : path_(path) {
    OpenOrRaise(file_, path_, O_WRONLY | O_CREAT | O_TRUNC);
    // Add appends a line before it tests the size, so the extra 64 bytes take the overshoot of a
    // short line without a reallocation.
    buffer_.reserve(kWriteBuffer + 64);
}

void WordListWriter::Add(std::string_view word, CategoryFlags flags) {
    // A line of the list ends the word at a line feed or tab.
    std::size_t length = 0;
    while (length < word.size() && word[length] != '\n' && word[length] != '\t') {
        ++length;
    }
    buffer_.append(word.data(), length);
    // Large enough: a tab, at most 11 characters for -2147483648 and two line end bytes make 14.
    char line[16] = {'\t'};
    char* end = std::to_chars(line + 1, line + sizeof line, static_cast<std::int32_t>(flags)).ptr;
    *end++ = '\r';
    *end++ = '\n';
    buffer_.append(line, end);
    if (buffer_.size() >= kWriteBuffer) {
        // Finish leaves buffer_ empty and offset_ past the written bytes, so it also serves as a
        // flush in mid-list.
        Finish();
    }
}

void WordListWriter::Finish() {
    if (!file_.WriteAt(offset_, buffer_.data(), buffer_.size())) {
        RaiseFileError(kWriteErrorText, path_, errno);
    }
    offset_ += buffer_.size();
    writeback_.Wrote(file_, buffer_.size());
    buffer_.clear();
}

void WordListWriter::Sync() {
    if (::fdatasync(file_.Descriptor()) != 0) {
        RaiseFileError(kWriteErrorText, path_, errno);
    }
}

std::pair<std::string_view, CategoryFlags> SplitWordLine(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        return {line, 0};
    }
    return {line.substr(0, tab), ParseFlags(line.substr(tab + 1))};
}

void WordListReader::Open() {
    // Drops the old window first, or Fill could answer from bytes read before the reopening.
    Close();
    if (!file_.Open(path_, O_RDONLY | O_NOCTTY | O_NONBLOCK, File::Lock::kExclusive)) {
        RaiseCannotOpen(path_);
    }
    const std::int64_t length = file_.Length();
    if (length < 0) {
        file_.Close();
        RaiseCannotOpen(path_);
    }
    length_ = static_cast<std::uint64_t>(length);
    // Reset here and not in Close, so the count can still be read after closing.
    bytesRead_ = 0;
}

void WordListReader::Close() {
    file_.Close();
    length_ = 0;
    window_.clear();
    windowStart_ = 0;
}

void WordListReader::Fill(std::uint64_t offset, std::size_t size, std::size_t readAhead) {
    if (offset >= length_) {
        window_.clear();
        windowStart_ = offset;
        return;
    }
    const std::uint64_t end = std::min<std::uint64_t>(offset + size, length_);
    if (offset >= windowStart_ && end <= windowStart_ + window_.size()) {
        return;
    }
    // Takes the larger of size and readAhead, clipped to the end: far from the end, a probe with
    // 1002 and 0 reads 1002 bytes, a sequential read 65536.
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max(size, readAhead), length_ - offset));
    window_.resize(want);
    std::size_t got = 0;
    if (!file_.ReadAt(offset, window_.data(), want, &got) && errno != 0) {
        RaiseFileError(kReadErrorText, path_, errno);
    }
    // A file that shrank under us reads as ending where it ends now.
    window_.resize(got);
    windowStart_ = offset;
    bytesRead_ += got;
    if (got < want) {
        length_ = offset + got;
    }
}

std::uint64_t WordListReader::SkipLineEnds(std::uint64_t position, std::size_t readAhead) {
    while (position < length_) {
        // At least 1024 bytes are asked for, or a long run of line ends would cost a probe one
        // read per byte.
        Fill(position, 1, std::max<std::size_t>(readAhead, 1024));
        if (position >= windowStart_ + window_.size()) {
            break;
        }
        if (!IsLineEnd(window_[position - windowStart_])) {
            break;
        }
        ++position;
    }
    return position;
}

WordListReader::Line WordListReader::ReadLine(std::uint64_t position) {
    return ReadLine(position, kSequentialReadAhead);
}

WordListReader::Line WordListReader::ReadLine(std::uint64_t position, std::size_t readAhead) {
    const std::uint64_t start = SkipLineEnds(position, readAhead);
    line_.clear();
    if (start >= length_) {
        return Line{std::string_view(), length_, length_};
    }
    Fill(start, kMaxLine, readAhead);
    const std::size_t from = static_cast<std::size_t>(start - windowStart_);
    const std::size_t available = std::min(kMaxLine, window_.size() - from);
    std::size_t size = 0;
    while (size < available && !IsLineEnd(window_[from + size])) {
        ++size;
    }
    // Copied out of the window, because the SkipLineEnds below may refill window_ while the
    // returned text has to stay valid.
    line_.assign(window_, from, size);
    const std::uint64_t next = SkipLineEnds(start + size, readAhead);
    return Line{line_, start, next};
}

std::uint64_t WordListReader::LineStartAtOrAfter(std::uint64_t position) {
    if (position == 0) {
        return 0;
    }
    constexpr std::size_t kScan = kMaxLine + 1;
    // Starting one byte early lets a position that is already a line start return itself: in
    // "ab\r\ncd", position 4 finds the line feed at 3 and gives 4. Position 1 finds the line end
    // at 2 and gives 4 too.
    Fill(position - 1, kScan, kProbeReadAhead);
    const std::size_t from = static_cast<std::size_t>(position - 1 - windowStart_);
    const std::size_t available = std::min(kScan, window_.size() - from);
    std::size_t i = 0;
    while (i < available && !IsLineEnd(window_[from + i])) {
        ++i;
    }
    // Without a line end nearby, the end of the scanned stretch serves as a start:
    // lines that long are read in chunks anyway.
    return SkipLineEnds(position - 1 + i, kProbeReadAhead);
}

std::uint64_t WordListReader::FindPrefix(std::string_view prefix) {
    std::uint64_t lo = 0;
    std::uint64_t hi = length_;
    // In a sorted file, lines before lo compare below prefix and a line at hi does not. Take two
    // lines of 5 bytes each, words "a" and "b", and prefix "b": mid 5 probes the second line and
    // sets hi to 5, then mid 2 finds no start below 5, so the line at 0 is tested and lo becomes
    // 5.
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        std::uint64_t probe = LineStartAtOrAfter(mid);
        if (probe >= hi) {
            // No line start was found from mid up to hi, so the line at lo decides the step.
            probe = lo;
        }
        const Line line = ReadLine(probe, kProbeReadAhead);
        if (CompareFolded(line.text, prefix) < 0) {
            // Every step moves a bound, so a damaged or unsorted file cannot loop.
            lo = std::min(std::max(line.next, probe + 1), hi);
        } else {
            hi = probe;
        }
    }
    return lo;
}

std::uint64_t WordListReader::FindFirstMatch(std::string_view pattern) {
    std::uint64_t position = 0;
    while (true) {
        const Line line = ReadLine(position);
        // ReadLine skips leading line ends, so an empty text comes only at the end of the file.
        // The pattern is tried on the whole line, tab and flags included.
        if (line.text.empty() || MatchesPattern(line.text, pattern)) {
            return line.start;
        }
        position = line.next;
    }
}

}  // namespace trovine
