// WorkerPool: up to a fixed number of threads running tasks in the order they were
// submitted (SubmitFirst puts a task ahead of the waiting ones). A thread is started only
// when a task finds every running thread busy, so a pool that is never given work costs
// no thread. Tasks not yet started when the pool goes are dropped; the destructor waits
// for the running ones. A pool may run its threads below the priority of its callers.
//
// Tasks must not throw: they run outside any caller that could catch.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ThreadPriority.h"

namespace trovine {

class WorkerPool {
public:
    enum class Priority {
        kNormal,
        // Below the threads that submit: for a pool whose caller also has work that
        // only it can do, and that holds the others up while it waits for a core.
        kBelowCaller,
    };

    // REQUIRES: maxThreads > 0.
    explicit WorkerPool(unsigned maxThreads, Priority priority = Priority::kNormal)
        : maxThreads_(maxThreads), priority_(priority) {}
    ~WorkerPool() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            tasks_.clear();
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues task; dropped when the pool is already going. Raises std::system_error
    // when the pool has no thread and cannot start one (the task is then not queued).
    void Submit(std::function<void()> task) { Queue(std::move(task), false); }

    // Submit, but ahead of every task not started yet: for work a caller waits for
    // while the queue holds work it does not need yet.
    void SubmitFirst(std::function<void()> task) { Queue(std::move(task), true); }

    unsigned maxThreads() const { return maxThreads_; }

private:
    void Queue(std::function<void()> task, bool first) {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            if (first) {
                tasks_.push_front(std::move(task));
            } else {
                tasks_.push_back(std::move(task));
            }
            if (idle_ < tasks_.size() && threads_.size() < maxThreads_) {
                StartThread(first);
            }
        }
        wake_.notify_one();
    }

    // A thread that cannot be started is no loss while another runs the queue.
    void StartThread(bool taskFirst) {
        try {
            threads_.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            if (threads_.empty()) {
                if (taskFirst) {
                    tasks_.pop_front();
                } else {
                    tasks_.pop_back();
                }
                throw;
            }
        }
    }

    void Run() {
        if (priority_ == Priority::kBelowCaller) {
            LowerThisThreadsPriority();
        }
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            --idle_;
            if (stopping_) {
                return;
            }
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            task = nullptr;  // whatever the task holds goes before the next wait
            lock.lock();
        }
    }

    const unsigned maxThreads_;
    const Priority priority_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::size_t idle_ = 0;  // threads waiting for a task
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace trovine
