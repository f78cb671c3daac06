#include "search/FileTextCache.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "Utils/HugePages.h"
#include "Utils/SourceText.h"

namespace trovine {

FileTextCache& FileTextCache::Instance() {
    static FileTextCache cache;
    return cache;
}

// A block of whole huge pages, aligned to one; texts of up to kLargestCopied bytes are
// copied into a block of kBlockSize bytes one after the other, a larger text into a
// block of its own.
struct FileTextCache::Block {
    static constexpr std::size_t kBlockSize = 2 * kHugePage;
    static constexpr std::size_t kLargestCopied = kBlockSize / 8;

    std::unique_ptr<char, decltype(&std::free)> bytes{nullptr, &std::free};
    std::size_t used = 0;

    // A new block with room for size bytes; raises std::bad_alloc when there is no
    // memory for one.
    static std::shared_ptr<Block> Make(std::size_t size = kBlockSize) {
        const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        auto block = std::make_shared<Block>();
        block->bytes.reset(static_cast<char*>(std::aligned_alloc(kHugePage, rounded)));
        if (!block->bytes) {
            throw std::bad_alloc();
        }
        OfferHugePages(block->bytes.get(), rounded);
        return block;
    }
};

SharedText FileTextCache::Store(std::string& text) {
    if (text.size() > Block::kLargestCopied) {
        if (text.capacity() > ReleaseWhenLarge::kLargestKeptText) {
            // A buffer too large to serve the next file is taken as it is (a copy
            // would need as much again).
            auto owned = std::make_shared<const std::string>(std::move(text));
            return {owned, *owned};
        }
        // Another keeps its room for the next file; the text is copied into huge
        // pages of its own.
        std::shared_ptr<Block> block = Block::Make(text.size());
        std::memcpy(block->bytes.get(), text.data(), text.size());
        return {block, std::string_view(block->bytes.get(), text.size())};
    }
    std::shared_ptr<Block> block;
    char* copy = nullptr;
    {
        const std::lock_guard lock(mutex_);
        if (!block_ || Block::kBlockSize - block_->used < text.size()) {
            block_ = Block::Make();
        }
        block = block_;
        copy = block->bytes.get() + block->used;
        block->used += text.size();
    }
    std::memcpy(copy, text.data(), text.size());
    return {std::move(block), std::string_view(copy, text.size())};
}

SharedText FileTextCache::Current(const std::string& path, FileSignature& signature) {
    SharedText text;
    {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(path);
        if (found == entries_.end()) {
            return {};
        }
        signature = found->second.signature;
        text = found->second.text;
    }
    return SignatureOf(path) == signature ? text : SharedText();
}

bool FileTextCache::Read(const std::string& path, std::string& buffer, FileSignature& signature) {
    ++reads_;
    if (ReadSourceText(buffer, path, &signature)) {
        return true;
    }
    buffer.clear();  // a failed read may leave a part behind
    signature = SignatureOf(path);
    return false;
}

SharedText FileTextCache::Keep(const std::string& path, const FileSignature& signature,
                               SharedText text) {
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[path];
    entry.signature = signature;
    entry.text = std::move(text);
    return entry.text;
}

SharedText FileTextCache::Text(const std::string& path) {
    FileSignature signature;
    if (SharedText cached = Current(path, signature)) {
        return cached;
    }
    std::string& buffer = ThreadTextBuffer();
    const ReleaseWhenLarge release(buffer);
    Read(path, buffer, signature);
    return Keep(path, signature, Store(buffer));
}

FileTextCache::Glance FileTextCache::GlanceAt(const std::string& path, std::string& buffer) {
    FileSignature signature;
    if (SharedText cached = Current(path, signature)) {
        return {cached, cached.view(), signature};
    }
    if (!Read(path, buffer, signature)) {
        const SharedText empty = Keep(path, signature, Store(buffer));
        return {empty, empty.view(), signature};
    }
    return {{}, buffer, signature};
}

}  // namespace trovine
