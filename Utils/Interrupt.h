// Interrupt: a request to stop long work (a scan) early, made from a signal handler or
// a Cancel button and polled by the work where stopping leaves nothing half done. The
// work then raises Interrupted, and whoever started it abandons what it wrote (a
// database rolls back to its last completed save). One request per process at a time.
#pragma once

#include "Utils/Message.h"

namespace trovine {

// The failure raised by work that stopped on request.
class Interrupted : public MessageException {
public:
    Interrupted() : MessageException("Interrupted.") {}
};

// Asks the running work to stop; reason is the signal number, or 0. Safe to call from
// a signal handler.
void RequestInterrupt(int reason) noexcept;
// Whether a request is pending, and its reason.
bool InterruptRequested() noexcept;
int InterruptReason() noexcept;
// Forgets a pending request.
void ClearInterrupt() noexcept;
// Raises Interrupted when a request is pending.
void RaiseIfInterrupted();

}  // namespace trovine
