/*
 * Hands one job at a time from a caller to a kept thread through job_, under mutex_. Start fills
 * job_ and raises running_; Loop takes the job, runs it unlocked, then lowers running_ and wakes
 * Wait.
 */
#include "core/variation/background_work.h"

#include <algorithm>

namespace korvanel {

void JobControl::SetProgress(double fraction) { progress_.store(std::clamp(fraction, 0.0, 1.0)); }

BackgroundWork::BackgroundWork(std::size_t threads) : runner_(threads), thread_([this] { Loop(); }) {}

BackgroundWork::~BackgroundWork() {
    Cancel();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A job accepted but not yet taken still runs, with its cancel flag set, before Loop
        // returns.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool BackgroundWork::Start(std::function<void(JobControl&)> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (running_.load() || stopping_) return false;
        control_.progress_.store(0.0);
        control_.cancel_.store(false);
        job_ = std::move(job);
        // Raised here rather than in Loop, so a Wait straight after Start cannot return before the
        // job has run.
        running_.store(true);
    }
    wake_.notify_all();
    return true;
}

void BackgroundWork::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !running_.load(); });
}

void BackgroundWork::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || job_; });
        if (!job_) return;  // stopping, nothing left to run
        std::function<void(JobControl&)> job = std::move(job_);
        job_ = nullptr;
        lock.unlock();
        job(control_);
        job = nullptr;  // what it captured goes before the loop hears it ended
        lock.lock();
        running_.store(false);
        done_.notify_all();
    }
}

}  // namespace korvanel
