#include "core/variation/background_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace korvanel {
namespace {

// A job that reports halfway, then waits for the test's word and says
// whether it completed.
struct HeldJob {
    std::atomic<bool> halfway{false}, go_on{false};
    bool completes = true;
    bool operator()(JobControl& control) {
        control.SetProgress(0.5);
        halfway.store(true);
        while (!go_on.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        control.SetProgress(1.0);
        return completes;
    }
    void WaitHalfway() const {
        for (int i = 0; i < 5000 && !halfway.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(halfway.load());
    }
};

// How a run ends: its job's word, overruled by a cancel that came after the
// job had already completed; each end is collected once.
TEST(BackgroundRun, EndsAsTheJobSaysUnlessCancelledAndIsCollectedOnce) {
    BackgroundWork work(1);
    BackgroundRun run(work);
    EXPECT_EQ(run.Join(), RunEnd::NotStarted);
    const struct {
        const char* what;
        bool completes;
        bool cancel;
        RunEnd end;
    } cases[] = {
        {"completes", true, false, RunEnd::Complete},
        {"fails", false, false, RunEnd::Failed},
        {"cancelled after completing", true, true, RunEnd::Cancelled},
        {"fails, then cancelled", false, true, RunEnd::Cancelled},
    };
    for (const auto& c : cases) {
        HeldJob job;
        job.completes = c.completes;
        ASSERT_TRUE(run.Start([&job](JobControl& control) { return job(control); })) << c.what;
        job.WaitHalfway();
        EXPECT_TRUE(run.Running()) << c.what;
        EXPECT_EQ(run.Progress(), 0.5) << c.what;
        EXPECT_FALSE(run.Start([](JobControl&) { return true; })) << c.what << ": a second run while one goes";
        job.go_on.store(true);
        work.Wait();
        EXPECT_FALSE(run.Running()) << c.what;
        EXPECT_EQ(run.Progress(), 1.0) << c.what;
        if (c.cancel) run.Cancel();
        EXPECT_EQ(run.Join(), c.end) << c.what;
        EXPECT_EQ(run.Join(), RunEnd::NotStarted) << c.what;
    }
    // A cancel with nothing of ours running does not reach the next run.
    run.Cancel();
    ASSERT_TRUE(run.Start([](JobControl& control) { return !control.CancelRequested(); }));
    EXPECT_EQ(run.Join(), RunEnd::Complete);
}

// The work is shared: another's job is not ours to report, cancel or wait
// for, and our run cannot start until it is free.
TEST(BackgroundRun, AnothersJobOnTheWorkIsNotOurs) {
    BackgroundWork work(1);
    BackgroundRun ours(work), theirs(work);
    HeldJob job;
    ASSERT_TRUE(theirs.Start([&job](JobControl& control) { return job(control); }));
    job.WaitHalfway();
    EXPECT_FALSE(ours.Start([](JobControl&) { return true; }));
    EXPECT_FALSE(ours.Running());
    ours.Cancel();
    EXPECT_EQ(ours.Join(), RunEnd::NotStarted);
    job.go_on.store(true);
    EXPECT_EQ(theirs.Join(), RunEnd::Complete);
    ASSERT_TRUE(ours.Start([](JobControl&) { return true; }));
    EXPECT_EQ(ours.Join(), RunEnd::Complete);
}

// Ending the owner stops its run and waits for it, so nothing the job
// writes outlives it.
TEST(BackgroundRun, ItsEndStopsAndWaitsForTheRun) {
    BackgroundWork work(1);
    std::atomic<bool> stopped{false};
    {
        BackgroundRun run(work);
        ASSERT_TRUE(run.Start([&stopped](JobControl& control) {
            while (!control.CancelRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped.store(true);
            return true;
        }));
    }
    EXPECT_TRUE(stopped.load());
    EXPECT_FALSE(work.Running());
}

}  // namespace
}  // namespace korvanel
