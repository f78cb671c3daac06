// Milliseconds since system start (CLOCK_MONOTONIC), as an unsigned 32-bit tick count.
// Code that waits on the clock (title progress, latency) reads it through TickCount,
// so tests can replace the source with SetTickSource.
#pragma once

#include <cstdint>
#include <functional>

namespace trovine {

using TickSource = std::function<std::uint32_t()>;

std::uint32_t TickCount();

// Replaces the clock; an empty source restores the system clock.
void SetTickSource(TickSource source);

}  // namespace trovine
