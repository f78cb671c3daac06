// HugePageAllocator: a std::allocator for the large tables of a scan. Blocks of 2 MiB
// and more are aligned to 2 MiB and offered to the kernel for transparent huge pages,
// so a table of many megabytes costs a few page faults instead of thousands; smaller
// blocks come from operator new.
#pragma once

#include <cstdlib>
#include <new>

#include "Utils/HugePages.h"

namespace trovine {

template <class T>
class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) {}  // NOLINT: converting, as allocators are

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) {
            return static_cast<T*>(::operator new(bytes));
        }
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* block = std::aligned_alloc(kHugePage, rounded);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        OfferHugePages(block, rounded);
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t n) {
        if (n * sizeof(T) < kHugePage) {
            ::operator delete(block);
        } else {
            std::free(block);
        }
    }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const {
        return true;
    }
};

}  // namespace trovine
