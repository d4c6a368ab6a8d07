#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The one pool of worker threads that long work shares: created once, with a
// fixed number of workers, and handed a job of `count` independent indices at
// a time. Each index writes its own result slot, so what a job computes never
// depends on how many workers there are or which worker took which index.
namespace korvanel {

class TaskRunner {
public:
    // `threads` 0 means one worker per CPU the process may run on (UsableCpuCount).
    explicit TaskRunner(std::size_t threads = 0);
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    std::size_t ThreadCount() const { return threads_; }

    // Runs fn(i) for every i in [0, count) and returns when all are done or,
    // once `cancel` returns true, when the running ones are done (the rest
    // are skipped). `progress(done, count)` is called from the calling
    // thread as indices finish. Returns false when cancelled. One job at a
    // time: a call waits for the previous one.
    bool RunIndexed(std::size_t count, const std::function<void(std::size_t)>& fn,
                    const std::function<void(std::size_t, std::size_t)>& progress = {},
                    const std::function<bool()>& cancel = {});
    // The same with fn(i, slot): slot (0 .. ThreadCount() - 1) names the
    // thread running it, so that a job can keep one set of working memory per
    // thread instead of one per index.
    bool RunIndexedInSlots(std::size_t count, const std::function<void(std::size_t, std::size_t)>& fn,
                           const std::function<void(std::size_t, std::size_t)>& progress = {},
                           const std::function<bool()>& cancel = {});

private:
    void Work(std::size_t slot);
    void RunSome(std::unique_lock<std::mutex>& lock, std::size_t slot);

    std::size_t threads_;
    std::vector<std::thread> workers_;
    std::mutex job_mutex_;  // one job at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t, std::size_t)>* fn_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t finished_ = 0;
    std::size_t generation_ = 0;
    bool stopping_ = false;
    bool cancelled_ = false;
};

}  // namespace korvanel
