#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

#include "core/variation/task_runner.h"

// The desktop program's long work, beside the toolkit's loop: one job at a
// time on a thread kept for the whole run, the job spreading its own work
// over the pool of every core. The loop starts a job, reads its progress,
// may cancel it and polls for its end; nothing here calls back into it.
namespace korvanel {

// What a running job sees: where to report progress and whether it should stop.
class JobControl {
public:
    // 0 .. 1, clamped.
    void SetProgress(double fraction);
    bool CancelRequested() const { return cancel_.load(); }

private:
    friend class BackgroundWork;
    std::atomic<double> progress_{0.0};
    std::atomic<bool> cancel_{false};
};

class BackgroundWork {
public:
    // `threads` for the pool; 0 means one per CPU the process may run on.
    explicit BackgroundWork(std::size_t threads = 0);
    ~BackgroundWork();  // cancels a job still going and waits for it
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    TaskRunner& Runner() { return runner_; }

    // Runs `job` on the work thread; false (and nothing started) while
    // another job runs. The job owns what it writes until Running() is false.
    bool Start(std::function<void(JobControl&)> job);
    bool Running() const { return running_.load(); }
    double Progress() const { return control_.progress_.load(); }
    // Asks the running job to stop; it ends at its next check.
    void Cancel() { control_.cancel_.store(true); }
    // Blocks until no job runs.
    void Wait();

private:
    void Loop();

    TaskRunner runner_;
    JobControl control_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void(JobControl&)> job_;
    bool stopping_ = false;
    std::atomic<bool> running_{false};
    std::thread thread_;  // last: starts once everything it uses exists
};

}  // namespace korvanel
