/*
 * Gives a millisecond tick count from the installed source, or from CLOCK_MONOTONIC when none is
 * set.
 */
#include "platform/Clock.h"

#include <time.h>

namespace trovine {
namespace {

TickSource& CurrentSource() {
    static TickSource source;
    return source;
}

std::uint32_t SystemTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto millis = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                        static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the count wraps to 0 after 4294967296 ms, about 49.7 days.
    return static_cast<std::uint32_t>(millis);
}

}  // namespace

std::uint32_t TickCount() {
    const TickSource& source = CurrentSource();
    return source ? source() : SystemTicks();
}

void SetTickSource(TickSource source) { CurrentSource() = std::move(source); }

}  // namespace trovine
