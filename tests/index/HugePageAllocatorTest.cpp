#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "index/HugePageAllocator.h"

namespace trovine {
namespace {

// A vector grows from small blocks into huge-page ones and back to nothing, keeping
// its elements; the large blocks start on a huge-page boundary.
TEST(HugePageAllocator, LargeBlocksAreAlignedAndEveryBlockHoldsItsElements) {
    std::vector<std::uint64_t, HugePageAllocator<std::uint64_t>> values;
    for (std::uint64_t i = 0; i < (std::uint64_t{1} << 20); ++i) {
        values.push_back(i * 3);
        if (values.capacity() * sizeof(std::uint64_t) >= (std::size_t{2} << 20)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::size_t{2} << 20), 0u);
        }
    }
    for (std::uint64_t i = 0; i < values.size(); i += 4099) {
        ASSERT_EQ(values[i], i * 3);
    }
    values.clear();
    values.shrink_to_fit();
    EXPECT_EQ(values.capacity(), 0u);
}

}  // namespace
}  // namespace trovine
