#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "time_option.h"
#include "core/files/output_batch.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"
#include "core/transient/chain_functions.h"
#include "core/transient/sound_source.h"

// Runs --time and --poles: prepared (the chain built, a sound file read)
// before anything is written, run after the other outputs.
namespace korvanel::cli {

struct TimeRun {
    ChainFunctions chain;
    TimeInput input;
    std::string picture_header;  // the legend's first line in the pictures
};

// 0, or the exit status after a message on `err`: 2 for a design with no
// finite time response, 1 for a sound file that cannot be read.
int PrepareTime(const TimeOptions& t, const ParameterSet& p, const SweepSettings& s, SoundReader& reader,
                TimeRun& out, std::ostream& err);
// Prints the poles and the headroom, and stages the rows' file and the
// pictures (on a white background with `white`) with the run's other
// outputs; 0 or 1.
int RunTime(const TimeOptions& t, const TimeRun& run, const ParameterSet& p, const Limits& limits, bool white,
            OutputBatch& outputs, std::ostream& out, std::ostream& err);

}  // namespace korvanel::cli
