#pragma once
// The special doubles that tests feed in, and a comparison that tells them
// apart, shared by the files of a folder built into one unity source.
#include <cstring>
#include <limits>

namespace korvanel::testing {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Equal to the bit: tells -0 from 0 and one NaN from another.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace korvanel::testing
