// HugePages: offering memory to the kernel for transparent huge pages. A block of many
// megabytes then costs a few page faults when first touched instead of one for every
// 4 KiB, which on some machines is most of the time spent filling it.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace trovine {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Offers the whole huge pages within [block, block + size); a block aligned to
// kHugePage is offered whole. Touched pages stay as they are.
inline void OfferHugePages(void* block, std::size_t size) {
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t last = (start + size) / kHugePage * kHugePage;
    if (first < last) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

}  // namespace trovine
