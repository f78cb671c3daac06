// ResultSlot: a value that one thread makes and another takes, as a promise and its
// future hand it over, without their cost per value: filling the slot and asking whether
// it is filled make no system call (setting a promise makes one every time), and only a
// taker that finds the slot empty sleeps until it is filled. What making the value raised
// is raised again to the taker. The slot is neither copied nor moved; who fills it and
// who takes it share it (a std::shared_ptr, or a container that outlives both).
#pragma once

#include <atomic>
#include <exception>
#include <optional>
#include <utility>

namespace trovine {

template <class T>
class ResultSlot {
public:
    ResultSlot() = default;
    ResultSlot(const ResultSlot&) = delete;
    ResultSlot& operator=(const ResultSlot&) = delete;

    // Fills the slot with what make() returns, or with what it raises. Call it once.
    template <class Make>
    void Fill(Make&& make) noexcept {
        try {
            value_.emplace(std::forward<Make>(make)());
        } catch (...) {
            failure_ = std::current_exception();
        }
        filled_.store(true, std::memory_order_release);
        filled_.notify_one();
    }

    bool Filled() const { return filled_.load(std::memory_order_acquire); }

    // Waits until the slot is filled.
    void Wait() const { filled_.wait(false, std::memory_order_acquire); }

    // Waits until the slot is filled and takes the value, or raises what making it
    // raised. Call it once.
    T Take() {
        Wait();
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
    std::exception_ptr failure_;
    std::atomic<bool> filled_ = false;
};

}  // namespace trovine
