#include "Utils/ResultSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace trovine {
namespace {

// Values filled on other threads, some before and some after the taker asks for them,
// reach the taker whole; a taker that finds a slot empty waits for it.
TEST(ResultSlot, HandsValuesFromOtherThreadsToTheTaker) {
    constexpr int kSlots = 200;
    std::vector<ResultSlot<std::string>> slots(kSlots);
    EXPECT_FALSE(slots[0].Filled());
    std::vector<std::jthread> fillers;
    for (int parity = 0; parity < 2; ++parity) {
        fillers.emplace_back([&slots, parity] {
            for (int i = parity; i < kSlots; i += 2) {
                slots[i].Fill([i] { return std::string(1000, static_cast<char>('a' + i % 26)); });
            }
        });
    }
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_EQ(slots[i].Take(), std::string(1000, static_cast<char>('a' + i % 26))) << i;
        EXPECT_TRUE(slots[i].Filled());
    }
}

// What making the value raised is raised to the taker, on the taker's thread.
TEST(ResultSlot, RaisesWhatMakingTheValueRaised) {
    auto slot = std::make_shared<ResultSlot<int>>();
    std::jthread filler(
        [slot] { slot->Fill([]() -> int { throw std::runtime_error("no value"); }); });
    EXPECT_THROW(slot->Take(), std::runtime_error);
}

}  // namespace
}  // namespace trovine
