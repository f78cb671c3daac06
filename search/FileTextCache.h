// FileTextCache: the process-wide store of whole file texts that the call finder reads.
// A file is read on first use as its source text (ReadSourceText: no line-end
// conversion, UTF-16 converted to UTF-8) and kept for the rest of the process, with the
// status of the file it was read from. When asked again, the cache checks the file's status
// and reads it anew only when its size, modification time or identity changed, so an
// edited file is analysed in its new form by the next request. A file never read costs
// no status call of its own: the status comes with the read.
//
// A file that cannot be read (missing, unreadable, a directory or device) is reported
// once through the pending error text (Utils/ErrorReport.h) and gives the empty text
// until its status changes.
//
// Texts are shared: a caller holding one keeps it alive and unchanged even when the
// cache later replaces it. The texts of most files are copied into large blocks offered
// for huge pages (the cache keeps every text it reads, and fresh memory costs more to
// touch 4 KiB at a time than the copy); a block goes when no text in it is held any more.
// Safe to use from several threads: the call finder's workers read files while it reads
// others. Reports of a failed read go to the reading thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Utils/FileUtil.h"

namespace trovine {

// A text the cache handed out: its bytes stay valid and unchanged while a copy of it
// lives. Default-constructed, it holds no text.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::shared_ptr<const void> owner, std::string_view text)
        : owner_(std::move(owner)), text_(text) {}

    explicit operator bool() const { return owner_ != nullptr; }
    std::string_view view() const { return text_; }
    // The same text: the same bytes in memory, not merely equal ones.
    bool operator==(const SharedText& other) const {
        return text_.data() == other.text_.data() && text_.size() == other.text_.size();
    }

private:
    std::shared_ptr<const void> owner_;
    std::string_view text_;
};

class FileTextCache {
public:
    // The one cache of the process.
    static FileTextCache& Instance();

    // The whole text of the file at path (an exact string: no normalisation).
    SharedText Text(const std::string& path);

    // The text of the file at path for a caller that may not need it again: the cached
    // text when it is current, else the file read into buffer and not kept (a failed
    // read is kept, so that it is reported once). The view is valid while the result and
    // buffer live and buffer is unchanged.
    struct Glance {
        SharedText kept;  // the cached text, or none
        std::string_view text;
        FileSignature signature;  // of the file the text was read from
    };
    Glance GlanceAt(const std::string& path, std::string& buffer);

    // Number of file reads so far, failed ones included (for tests and benchmarks).
    std::size_t ReadCount() const { return reads_.load(); }

private:
    struct Entry {
        FileSignature signature;
        SharedText text;
    };
    // A block texts are copied into, and how much of it is taken.
    struct Block;

    // The cached text of path when the file's signature is still the one it was read
    // with (given in signature), else none. A path never read costs no status call.
    SharedText Current(const std::string& path, FileSignature& signature);
    // Reads the file at path into buffer, giving its signature; a failed read is
    // reported, leaves buffer empty and gives the signature the path has now.
    bool Read(const std::string& path, std::string& buffer, FileSignature& signature);
    SharedText Keep(const std::string& path, const FileSignature& signature, SharedText text);
    // A lasting text of the bytes in text: copied into a block, or for a large text, into
    // a string of its own; text is taken over (and left empty) when it is larger than a
    // thread's text buffer keeps.
    SharedText Store(std::string& text);

    std::mutex mutex_;  // guards entries_ and block_; files are read outside it
    std::unordered_map<std::string, Entry> entries_;
    std::shared_ptr<Block> block_;  // the one texts are copied into now
    std::atomic<std::size_t> reads_ = 0;
};

}  // namespace trovine
