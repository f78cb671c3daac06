#include "search/FileTextCache.h"

#include <sys/stat.h>

#include "Utils/SourceText.h"

namespace trovine {

FileTextCache& FileTextCache::Instance() {
    static FileTextCache cache;
    return cache;
}

FileTextCache::Signature FileTextCache::SignatureOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {};
    }
    return {true,
            static_cast<unsigned long long>(status.st_dev),
            static_cast<unsigned long long>(status.st_ino),
            static_cast<long long>(status.st_size),
            static_cast<long long>(status.st_mtim.tv_sec),
            static_cast<long long>(status.st_mtim.tv_nsec)};
}

std::shared_ptr<const std::string> FileTextCache::Text(const std::string& path) {
    const Signature signature = SignatureOf(path);
    {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(path);
        if (found != entries_.end() && found->second.signature == signature) {
            return found->second.text;
        }
    }
    auto text = std::make_shared<std::string>();
    ++reads_;
    if (!ReadSourceText(*text, path)) {
        text->clear();  // a failed read may leave a part behind
    }
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[path];
    entry.signature = signature;
    entry.text = std::move(text);
    return entry.text;
}

}  // namespace trovine
