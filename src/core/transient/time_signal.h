#pragma once
#include <string>
#include <string_view>

#include "core/transient/sound_source.h"
#include "core/transient/time_response.h"

// What a time response is asked for: the signal (step, burst:FREQ:CYCLES or
// file:PATH), the rate and duration of a step or burst, and the level.
namespace korvanel {

inline constexpr double kMaxTimeDuration = 600.0;  // s

struct TimeRequest {
    TimeInput::Kind kind = TimeInput::Kind::Step;
    double freq = 0.0;    // burst, Hz
    double cycles = 0.0;  // burst, whole cycles >= 1
    std::string path;     // file
    double rate = 48000.0;   // Hz, step and burst
    double duration = 1.0;   // s, step and burst
    double level_db = 0.0;   // the input's full scale against InputLevel
};

// Reads "step", "burst:FREQ:CYCLES" or "file:PATH" into `out` (its other
// fields untouched); false with a one-line message otherwise.
bool ParseTimeSignal(std::string_view text, TimeRequest& out, std::string& error);
// The rate, duration and level: "" when they can run, else the message.
std::string TimeRequestProblem(const TimeRequest& r);

// The signal in a few words, for a picture's legend and a window's caption:
// "step", "burst 50 Hz x 4", "kick.flac -6 dB" (the file's own name).
std::string TimeSignalCaption(const TimeRequest& r);

// The input of a step or burst: rows k / rate for k = 0 ... round(duration rate).
TimeInput SynthesizedInput(const TimeRequest& r);
// The input of a sound file's samples, at its rate, scaled by the level.
TimeInput SoundInput(const TimeRequest& r, SoundSamples sound);

}  // namespace korvanel
