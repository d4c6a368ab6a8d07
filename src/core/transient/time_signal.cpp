/*
 * Turns the --time text and its companion settings into the input that the time response runs on.
 * ParseTimeSignal fills the kind and its parameters, TimeRequestProblem checks the numbers, and
 * then SynthesizedInput serves steps and bursts while SoundInput serves files. The check should
 * come before SynthesizedInput, which converts the row count without testing it.
 */
#include "core/transient/time_signal.h"

#include <cmath>

#include "core/model/math_helpers.h"
#include "core/text/display_text.h"
#include "core/text/number_text.h"

namespace korvanel {

// Values reach `out` after their checks pass, so a failure leaves it unchanged and sets `error`.
// Success leaves `error` alone.
bool ParseTimeSignal(std::string_view text, TimeRequest& out, std::string& error) {
    if (text == "step") {
        out.kind = TimeInput::Kind::Step;
        return true;
    }
    if (text.starts_with("file:")) {
        if (text.size() == 5) {
            error = "--time file: needs a file name";
            return false;
        }
        out.kind = TimeInput::Kind::Samples;
        out.path = std::string(text.substr(5));
        return true;
    }
    if (text.starts_with("burst:")) {
        const std::string_view rest = text.substr(6);
        const std::size_t colon = rest.find(':');
        double freq = 0.0, cycles = 0.0;
        if (colon == std::string_view::npos || !ParsePositiveNumber(rest.substr(0, colon), freq)) {
            error = "--time burst:FREQ:CYCLES needs a frequency above 0 Hz, got '" + std::string(text) + "'";
            return false;
        }
        // A positive number equal to its own floor is at least 1, so 0.5 and 2.5 are both refused.
        if (!ParsePositiveNumber(rest.substr(colon + 1), cycles) || cycles != std::floor(cycles) || cycles > 1e9) {
            error = "--time burst:FREQ:CYCLES needs a whole number of cycles, at least 1, got '" + std::string(text) + "'";
            return false;
        }
        out.kind = TimeInput::Kind::Burst;
        out.freq = freq;
        out.cycles = cycles;
        return true;
    }
    error = "unknown signal '" + std::string(text) + "' in --time (step, burst:FREQ:CYCLES or file:PATH)";
    return false;
}

std::string TimeSignalCaption(const TimeRequest& r) {
    std::string text;
    if (r.kind == TimeInput::Kind::Step) {
        text = "step";
    } else if (r.kind == TimeInput::Kind::Burst) {
        text = "burst ";
        text += FormatShortest(r.freq);
        text += " Hz x ";
        text += FormatShortest(r.cycles);
    } else {
        // With no slash the whole path is shown; otherwise the part after the last one.
        const std::size_t slash = r.path.find_last_of('/');
        text = DisplayText(slash == std::string::npos ? r.path : r.path.substr(slash + 1));
    }
    if (r.level_db != 0.0) {
        text += ' ';
        text += FormatShortest(r.level_db);
        text += " dB";
    }
    return text;
}

std::string TimeRequestProblem(const TimeRequest& r) {
    // Written as !(x > 0) so that NaN is refused too, which x <= 0 would let through.
    if (!(r.rate > 0.0) || !std::isfinite(r.rate)) return "--rate needs a sample rate above 0 Hz";
    if (!(r.duration > 0.0) || r.duration > kMaxTimeDuration) return "--duration needs a time above 0 s and at most 600 s";
    if (!std::isfinite(r.level_db)) return "--level needs a finite number of dB";
    // Bounds the row count made in SynthesizedInput. A file's count comes from its samples, so it
    // is exempt.
    if (r.kind != TimeInput::Kind::Samples && r.duration * r.rate > 1e9) {
        return "--duration and --rate ask for more than a billion rows";
    }
    return "";
}

TimeInput SynthesizedInput(const TimeRequest& r) {
    TimeInput in;
    in.kind = r.kind;
    in.rate = r.rate;
    in.freq = r.freq;
    in.cycles = r.cycles;
    // The extra row puts a sample at both ends: 0.1 s at 48000 Hz gives 4801 rows, the last at t =
    // 0.1 s.
    in.rows = static_cast<std::size_t>(std::llround(r.duration * r.rate)) + 1;
    // Decibels of amplitude, hence the 20: -20 dB scales the input by 0.1.
    in.level = PowerOfTen(r.level_db / 20.0);
    return in;
}

// Rate and length come from the sound; the request supplies just the level.
TimeInput SoundInput(const TimeRequest& r, SoundSamples sound) {
    TimeInput in;
    in.kind = TimeInput::Kind::Samples;
    in.rate = sound.rate;
    // Must be read before the move below, which takes the samples out of `sound`.
    in.rows = sound.mono.size();
    in.samples = std::move(sound.mono);
    in.level = PowerOfTen(r.level_db / 20.0);
    return in;
}

}  // namespace korvanel
