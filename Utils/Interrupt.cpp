#include "Utils/Interrupt.h"

#include <atomic>

namespace trovine {
namespace {

// A lock-free atomic is safe to touch from a signal handler. -1 = no request.
std::atomic<int> pendingReason{-1};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void RequestInterrupt(int reason) noexcept {
    pendingReason.store(reason, std::memory_order_relaxed);
}

bool InterruptRequested() noexcept {
    return pendingReason.load(std::memory_order_relaxed) >= 0;
}

int InterruptReason() noexcept {
    const int reason = pendingReason.load(std::memory_order_relaxed);
    return reason < 0 ? 0 : reason;
}

void ClearInterrupt() noexcept {
    pendingReason.store(-1, std::memory_order_relaxed);
}

void RaiseIfInterrupted() {
    if (InterruptRequested()) {
        throw Interrupted();
    }
}

}  // namespace trovine
