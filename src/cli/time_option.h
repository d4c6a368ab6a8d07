#pragma once
#include <string>
#include <vector>

#include "core/transient/chain_signals.h"
#include "core/transient/time_signal.h"

// --time and its options: the chain's exact response to a step, a burst or a
// sound file, as CSV, pictures, the headroom over time and the poles.
namespace korvanel::cli {

struct TimeOptions {
    bool active = false;  // --time given
    TimeRequest request;
    std::string export_path;  // --export-time FILE.csv
    std::string png_path, svg_path;
    std::vector<ChainSignal> show{ChainSignal::Pressure, ChainSignal::SpeakerX};
    bool show_given = false;
    bool headroom = false;  // --time-headroom
    bool poles = false;     // --poles
    bool rate_given = false, duration_given = false;
    // What needs the signal's rows.
    bool NeedsRows() const { return !export_path.empty() || !png_path.empty() || !svg_path.empty() || headroom; }
};

bool IsTimeOption(const std::string& name);
// Takes the option (and its value); false with a one-line usage message.
bool TakeTimeOption(const std::vector<std::string>& args, std::size_t& i, TimeOptions& out, std::string& error);
// The combinations, once every option is known: "" or the message.
std::string TimeOptionsProblem(const TimeOptions& t, bool csv_to_stdout);

std::string TimeUsageText();

}  // namespace korvanel::cli
