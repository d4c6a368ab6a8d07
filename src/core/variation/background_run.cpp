/*
 * Stores the job's own verdict in complete_ and turns it, with cancelled_, into one RunEnd when
 * the run is collected. While started_ is false, Cancel and Join return early, so another owner's
 * job is neither stopped nor waited for.
 */
#include "core/variation/background_run.h"

#include <utility>

namespace korvanel {

bool BackgroundRun::Start(std::function<bool(JobControl&)> job) {
    if (Running()) return false;
    Join();
    cancelled_ = false;
    complete_ = false;
    started_ = work_.Start([this, job = std::move(job)](JobControl& control) { complete_ = job(control); });
    return started_;
}

void BackgroundRun::Cancel() {
    if (!started_) return;
    cancelled_ = true;
    work_.Cancel();
}

void BackgroundRun::Stop() {
    Cancel();
    Join();
}

RunEnd BackgroundRun::Join() {
    if (!started_) return RunEnd::NotStarted;
    work_.Wait();
    started_ = false;
    if (cancelled_) return RunEnd::Cancelled;
    return complete_ ? RunEnd::Complete : RunEnd::Failed;
}

}  // namespace korvanel
