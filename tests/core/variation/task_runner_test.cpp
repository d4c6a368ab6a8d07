/*
 * Runs real thread pools and checks that each index of a job is handled once, that slots are never
 * shared at the same moment, that a cancelled job reports it, and that the default pool size
 * follows the affinity mask. Task bodies count in atomics because they run on several threads at
 * once. The same pool is reused for several jobs, so state left over from one job would show in
 * the next.
 */
#include "core/variation/task_runner.h"
#include "core/variation/cpu_count.h"

#include <gtest/gtest.h>
#include <sched.h>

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
                    // Progress has to rise strictly from 0, so a call with d = 0 fails, also for
                    // the empty job.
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
    // 99 lies outside the three slots, so an index that was never run fails the last loop.
    std::vector<std::size_t> slot_of(500, 99);
    ASSERT_TRUE(runner.RunIndexedInSlots(500, [&](std::size_t i, std::size_t slot) {
        ASSERT_LT(slot, runner.ThreadCount());
        // fetch_add returns the count before the addition: anything but 0 means another task is
        // inside the same slot.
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

// The default pool takes the CPUs the process may run on, not the machine's:
// under taskset or a container's cpuset the machine's count only makes
// workers wait for each other. The test thread's mask is narrowed to one CPU,
// then two, and put back.
TEST(TaskRunner, DefaultCountIsTheCpusOfTheAffinityMask) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &all)) cpus.push_back(c);
    }
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(UsableCpuCount(), cpus.size());
    const auto narrowed_to = [&](std::size_t n) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t k = 0; k < n; ++k) CPU_SET(cpus[k], &some);
        // Pid 0 is the calling thread. The mask must be set before the pool is built, since new
        // threads inherit it and the default count is read from it.
        EXPECT_EQ(sched_setaffinity(0, sizeof(some), &some), 0);
        const std::size_t usable = UsableCpuCount();
        TaskRunner runner;
        std::atomic<std::size_t> ran{0};
        EXPECT_TRUE(runner.RunIndexed(20, [&](std::size_t) { ran.fetch_add(1); }));
        EXPECT_EQ(ran.load(), 20u);
        EXPECT_EQ(usable, runner.ThreadCount());
        return usable;
    };
    EXPECT_EQ(narrowed_to(1), 1u);
    if (cpus.size() >= 2) {
        EXPECT_EQ(narrowed_to(2), 2u);
    }
    // Restored before the last check, and so that later tests in this process get all their CPUs
    // again.
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(TaskRunner().ThreadCount(), cpus.size());
}

}  // namespace
}  // namespace korvanel
