#pragma once
#include <cstddef>

namespace korvanel {

// The CPUs this process may run on: those of the calling thread's affinity
// mask (taskset, a container's cpuset), which can be far fewer than the
// machine has. More workers than that only take turns on the same CPUs.
// Falls back to the machine's count, and is at least 1.
std::size_t UsableCpuCount();

}  // namespace korvanel
