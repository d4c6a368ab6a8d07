#include "core/variation/task_runner.h"

#include "core/variation/cpu_count.h"

namespace korvanel {

TaskRunner::TaskRunner(std::size_t threads) : threads_(threads) {
    if (threads_ == 0) threads_ = UsableCpuCount();
    // The calling thread works too, so the pool holds one worker less.
    for (std::size_t i = 1; i < threads_; ++i) workers_.emplace_back([this, i] { Work(i); });
}

TaskRunner::~TaskRunner() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

// Takes indices one by one until none is left or the job is cancelled; the
// lock is held only while taking and counting.
void TaskRunner::RunSome(std::unique_lock<std::mutex>& lock, std::size_t slot) {
    while (fn_ != nullptr && !cancelled_ && next_ < count_) {
        const std::size_t i = next_++;
        const auto* fn = fn_;
        lock.unlock();
        (*fn)(i, slot);
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
}

void TaskRunner::Work(std::size_t slot) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t seen = generation_;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        RunSome(lock, slot);
    }
}

bool TaskRunner::RunIndexed(std::size_t count, const std::function<void(std::size_t)>& fn,
                            const std::function<void(std::size_t, std::size_t)>& progress,
                            const std::function<bool()>& cancel) {
    return RunIndexedInSlots(count, [&fn](std::size_t i, std::size_t) { fn(i); }, progress, cancel);
}

bool TaskRunner::RunIndexedInSlots(std::size_t count, const std::function<void(std::size_t, std::size_t)>& fn,
                                   const std::function<void(std::size_t, std::size_t)>& progress,
                                   const std::function<bool()>& cancel) {
    std::lock_guard<std::mutex> job(job_mutex_);
    std::unique_lock<std::mutex> lock(mutex_);
    fn_ = &fn;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    cancelled_ = false;
    ++generation_;
    wake_.notify_all();
    std::size_t reported = 0;
    // The caller takes indices between checks of cancel and progress, one at
    // a time, so it answers a cancel within one index's work.
    while (finished_ < next_ || (!cancelled_ && next_ < count_)) {
        if (cancel) {
            lock.unlock();
            const bool stop = cancel();
            lock.lock();
            if (stop) cancelled_ = true;
        }
        if (!cancelled_ && next_ < count_) {
            const std::size_t i = next_++;
            lock.unlock();
            fn(i, 0);
            lock.lock();
            ++finished_;
        } else if (finished_ < next_) {
            done_.wait(lock);
        }
        if (progress && finished_ != reported) {
            reported = finished_;
            const std::size_t done = finished_;
            lock.unlock();
            progress(done, count);
            lock.lock();
        }
    }
    const bool complete = !cancelled_;
    fn_ = nullptr;
    // A worker may finish the last index while the caller reports the one
    // before: the loop then ends with that last count not yet reported.
    const std::size_t done = finished_;
    lock.unlock();
    if (progress && done != reported) progress(done, count);
    return complete;
}

}  // namespace korvanel
