#include "core/variation/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace korvanel {
namespace {

void WaitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 5000 && !flag.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(flag.load());
}

// A job runs beside the caller, one at a time, its progress readable and
// its end seen; the pool it is given spreads its work over every thread.
TEST(BackgroundWork, RunsOneJobAtATimeOffTheCallersThread) {
    for (const std::size_t threads : {1u, 2u}) {
        BackgroundWork work(threads);
        EXPECT_EQ(work.Runner().ThreadCount(), threads);
        std::atomic<bool> halfway{false}, go_on{false};
        std::thread::id ran_on;
        std::atomic<int> indices{0};
        ASSERT_TRUE(work.Start([&](JobControl& control) {
            ran_on = std::this_thread::get_id();
            work.Runner().RunIndexed(100, [&](std::size_t) { indices.fetch_add(1); });
            control.SetProgress(0.5);
            halfway.store(true);
            while (!go_on.load()) std::this_thread::yield();
            control.SetProgress(7.0);  // clamped
        }));
        WaitFor(halfway);
        EXPECT_TRUE(work.Running());
        EXPECT_EQ(work.Progress(), 0.5);
        EXPECT_FALSE(work.Start([](JobControl&) {})) << "a second job while one runs";
        go_on.store(true);
        work.Wait();
        EXPECT_FALSE(work.Running());
        EXPECT_EQ(work.Progress(), 1.0);
        EXPECT_NE(ran_on, std::this_thread::get_id());
        EXPECT_EQ(indices.load(), 100);
        // The next job starts afresh.
        std::atomic<bool> saw_cancel{true};
        ASSERT_TRUE(work.Start([&](JobControl& control) { saw_cancel.store(control.CancelRequested()); }));
        work.Wait();
        EXPECT_FALSE(saw_cancel.load());
        EXPECT_EQ(work.Progress(), 0.0);
    }
}

// Cancel reaches the running job, and ending the program cancels a job that
// would otherwise run on forever.
TEST(BackgroundWork, CancelReachesTheJobAndTheEndCancelsIt) {
    std::atomic<int> stopped{0};
    {
        BackgroundWork work(2);
        const auto forever = [&stopped](JobControl& control) {
            while (!control.CancelRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped.fetch_add(1);
        };
        ASSERT_TRUE(work.Start(forever));
        work.Cancel();
        work.Wait();
        EXPECT_EQ(stopped.load(), 1);
        ASSERT_TRUE(work.Start(forever));
    }
    EXPECT_EQ(stopped.load(), 2);
}

}  // namespace
}  // namespace korvanel
