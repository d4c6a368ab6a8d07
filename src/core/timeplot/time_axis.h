#pragma once
#include <string>
#include <vector>

// The linear time axis of a time plot: from t = 0 at the plot's left edge to
// the run's end at its right, ticks at round steps (1, 2 or 5 times a power
// of ten) no closer than a label's room, labelled in ms for a run shorter
// than a second and in s for a longer one.
namespace korvanel {

struct TimeTick {
    double t = 0.0;     // s
    std::string label;  // "250 ms", "1.5 s"
};

struct TimeAxis {
    double end = 0.0;   // s, at the plot's right edge
    double step = 0.0;  // s between ticks
    std::vector<TimeTick> ticks;
};

// The axis for a run ending at `end` seconds on a plot `width` pixels wide,
// with at least `min_spacing` pixels between ticks. A run of one row (end 0)
// gets the single tick at 0.
TimeAxis MakeTimeAxis(double end, int width, int min_spacing = 80);

// The smallest of 1, 2 and 5 times a power of ten that is at least `v`
// (v > 0); 1 for v <= 0 or not finite.
double RoundUp125(double v);

}  // namespace korvanel
