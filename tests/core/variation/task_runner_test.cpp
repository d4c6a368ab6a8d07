#include "core/variation/task_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace korvanel {
namespace {

TEST(TaskRunner, RunsEveryIndexOnceWhateverTheThreadCountAndAcrossJobs) {
    for (const std::size_t threads : {1u, 2u, 4u}) {
        TaskRunner runner(threads);
        EXPECT_EQ(runner.ThreadCount(), threads);
        for (const std::size_t count : {0u, 1u, 7u, 1000u}) {
            std::vector<std::atomic<int>> hits(count);
            std::size_t last_done = 0;
            const bool done = runner.RunIndexed(
                count, [&](std::size_t i) { hits[i].fetch_add(1); },
                [&](std::size_t d, std::size_t n) {
                    EXPECT_EQ(n, count);
                    EXPECT_GT(d, last_done);
                    last_done = d;
                });
            EXPECT_TRUE(done);
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(hits[i].load(), 1) << threads << " " << i;
            if (count > 0) {
                EXPECT_EQ(last_done, count);
            }
        }
    }
}

TEST(TaskRunner, SlotsNameOneThreadEach) {
    TaskRunner runner(3);
    std::vector<std::atomic<int>> busy(runner.ThreadCount());
    std::atomic<bool> clash{false};
    std::vector<std::size_t> slot_of(500, 99);
    ASSERT_TRUE(runner.RunIndexedInSlots(500, [&](std::size_t i, std::size_t slot) {
        ASSERT_LT(slot, runner.ThreadCount());
        if (busy[slot].fetch_add(1) != 0) clash = true;
        slot_of[i] = slot;
        busy[slot].fetch_sub(1);
    }));
    EXPECT_FALSE(clash.load());
    for (const std::size_t s : slot_of) EXPECT_LT(s, runner.ThreadCount());
}

TEST(TaskRunner, CancelSkipsTheRestAndSaysSo) {
    TaskRunner runner(2);
    std::atomic<std::size_t> ran{0};
    const bool done = runner.RunIndexed(
        100000, [&](std::size_t) { ran.fetch_add(1); }, {}, [&] { return ran.load() >= 10; });
    EXPECT_FALSE(done);
    EXPECT_LT(ran.load(), 100000u);
    // The pool is ready for the next job.
    std::atomic<std::size_t> again{0};
    EXPECT_TRUE(runner.RunIndexed(50, [&](std::size_t) { again.fetch_add(1); }));
    EXPECT_EQ(again.load(), 50u);
}

}  // namespace
}  // namespace korvanel
