/*
 * Packs copied texts one after another into the newest chunk and starts another chunk when the
 * next text does not fit.
 */
#include "index/TextArena.h"

#include <algorithm>
#include <cstring>

namespace trovine {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

std::string_view TextArena::Copy(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (chunks_.empty() || used_ + text.size() > chunkSize_) {
        // A text longer than kChunk gets a chunk of exactly its size; the free rest of the chunk
        // before is given up.
        chunkSize_ = std::max(kChunk, text.size());
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunkSize_));
        used_ = 0;
    }
    char* target = chunks_.back().get() + used_;
    std::memcpy(target, text.data(), text.size());
    used_ += text.size();
    return std::string_view(target, text.size());
}

void TextArena::Clear() {
    chunks_.clear();
    used_ = 0;
    chunkSize_ = 0;
}

}  // namespace trovine
