// FileTextCache: the process-wide store of whole file texts that the call finder reads.
// A file is read on first use as its source text (ReadSourceText: no line-end
// conversion, UTF-16 converted to UTF-8) and kept for the rest of the process. When asked again,
// the cache checks the file's status and reads it anew only when its size, modification time or
// identity changed, so an edited file is analysed in its new form by the next request.
//
// A file that cannot be read (missing, unreadable, a directory or device) is reported
// once through the pending error text (Utils/ErrorReport.h) and gives the empty text
// until its status changes.
//
// Texts are shared: a caller holding one keeps it alive and unchanged even when the
// cache later replaces it. Safe to use from several threads: the call finder's workers
// read files while it reads others. Reports of a failed read go to the reading thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace trovine {

class FileTextCache {
public:
    // The one cache of the process.
    static FileTextCache& Instance();

    // What the file's status said when it was last read; equal signatures mean the
    // cached text is still current.
    struct Signature {
        bool exists = false;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = 0;
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;

        bool operator==(const Signature&) const = default;
    };
    // The signature of the file at path now (exists false when it has no status).
    static Signature SignatureOf(const std::string& path);

    // The whole text of the file at path (an exact string: no normalisation).
    std::shared_ptr<const std::string> Text(const std::string& path);

    // The text of the file at path for a caller that may not need it again: the cached
    // text when it is current, else the file read into buffer and not kept (a failed
    // read is kept, so that it is reported once). The view is valid while the result and
    // buffer live and buffer is unchanged.
    struct Glance {
        std::shared_ptr<const std::string> kept;  // the cached text, or null
        std::string_view text;
    };
    // signature: SignatureOf(path), taken by the caller.
    Glance GlanceAt(const std::string& path, const Signature& signature, std::string& buffer);

    // Number of file reads so far, failed ones included (for tests and benchmarks).
    std::size_t ReadCount() const { return reads_.load(); }

private:
    struct Entry {
        Signature signature;
        std::shared_ptr<const std::string> text;
    };

    // The cached text of path when its signature is still signature, else null.
    std::shared_ptr<const std::string> Current(const std::string& path, const Signature& signature);
    std::shared_ptr<const std::string> Keep(const std::string& path, const Signature& signature,
                                            std::shared_ptr<const std::string> text);

    std::mutex mutex_;  // guards entries_; files are read outside it
    std::unordered_map<std::string, Entry> entries_;
    std::atomic<std::size_t> reads_ = 0;
};

}  // namespace trovine
