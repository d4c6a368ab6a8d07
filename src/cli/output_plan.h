#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "cli_options.h"
#include "core/files/output_batch.h"

// The files a run writes, known from its options alone.
namespace korvanel::cli {

// Every file target of --csv (not "-"), --export, --png, --svg, --netlist,
// --netlist-lib, --write-param, --export-time, --png-time and --svg-time, in that
// order. The driver library is not
// among them: its save is the first step of the commit.
std::vector<std::string> OutputTargets(const Options& opt);

// Checks every target before any work: false after a message on `err`
// for the first that cannot be written.
bool CheckOutputTargets(const Options& opt, const OutputBatch& outputs, std::ostream& err);

}  // namespace korvanel::cli
