#include "core/variation/cpu_count.h"

#include <sched.h>

#include <thread>

namespace korvanel {

std::size_t UsableCpuCount() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof(mask), &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    // A machine of more CPUs than a cpu_set_t holds fails the call above.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? machine : 1;
}

}  // namespace korvanel
