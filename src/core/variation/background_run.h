#pragma once
#include <functional>

#include "core/variation/background_work.h"

// One dialog's run on the program's shared background work: whether a run
// of its own was started and not yet collected, whether the user cancelled
// it, and how it ended. The dialogs share one work, so "running" here means
// a run of this owner, not whatever else holds the work.
namespace korvanel {

// How a collected run ended.
enum class RunEnd {
    NotStarted,  // nothing of ours to collect
    Complete,    // the job said it completed, and nobody cancelled it
    Failed,      // the job said it did not complete
    Cancelled,   // cancelled, even when it completed before it heard
};

class BackgroundRun {
public:
    explicit BackgroundRun(BackgroundWork& work) : work_(work) {}
    ~BackgroundRun() { Stop(); }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    TaskRunner& Runner() { return work_.Runner(); }

    // Runs `job` on the work; it returns whether it completed. False (and
    // nothing started) while a run of ours goes on or the work is held by
    // another. A run of ours that ended unjoined is collected first.
    bool Start(std::function<bool(JobControl&)> job);
    bool Running() const { return started_ && work_.Running(); }
    double Progress() const { return work_.Progress(); }
    // Asks our run to stop; what it completes is dropped (RunEnd::Cancelled).
    void Cancel();
    // Cancels and waits for our run, dropping what it did.
    void Stop();
    // Waits for our run to end and says how it ended; after it, nothing of
    // ours is left to collect.
    RunEnd Join();

private:
    BackgroundWork& work_;
    bool started_ = false;  // a run of ours is on the work or has ended uncollected
    bool cancelled_ = false;
    bool complete_ = false;  // written by the job, read once the work has ended it
};

}  // namespace korvanel
