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

std::shared_ptr<const std::string> FileTextCache::Current(const std::string& path,
                                                          const Signature& signature) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.signature == signature) {
        return found->second.text;
    }
    return nullptr;
}

std::shared_ptr<const std::string> FileTextCache::Keep(const std::string& path,
                                                       const Signature& signature,
                                                       std::shared_ptr<const std::string> text) {
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[path];
    entry.signature = signature;
    entry.text = std::move(text);
    return entry.text;
}

std::shared_ptr<const std::string> FileTextCache::Text(const std::string& path) {
    const Signature signature = SignatureOf(path);
    if (std::shared_ptr<const std::string> cached = Current(path, signature)) {
        return cached;
    }
    auto text = std::make_shared<std::string>();
    ++reads_;
    if (!ReadSourceText(*text, path)) {
        text->clear();  // a failed read may leave a part behind
    }
    return Keep(path, signature, std::move(text));
}

FileTextCache::Glance FileTextCache::GlanceAt(const std::string& path, const Signature& signature,
                                              std::string& buffer) {
    if (std::shared_ptr<const std::string> cached = Current(path, signature)) {
        return {cached, *cached};
    }
    ++reads_;
    if (!ReadSourceText(buffer, path)) {
        std::shared_ptr<const std::string> empty =
            Keep(path, signature, std::make_shared<const std::string>());
        return {empty, *empty};
    }
    return {nullptr, buffer};
}

}  // namespace trovine
