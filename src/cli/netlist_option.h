#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "core/files/output_batch.h"
#include "core/netlist/spice_deck.h"

// --netlist FILE.cir and --netlist-lib FILE.lib: the design as an ngspice
// deck and as a library of subcircuits.
namespace korvanel::cli {

struct NetlistOptions {
    std::string deck_path;
    std::string library_path;
    bool Any() const { return !deck_path.empty() || !library_path.empty(); }
};

bool IsNetlistOption(const std::string& name);
// Takes the option's value, checks the file name and keeps it. On a usage
// error returns false with a one-line message in `error`.
bool TakeNetlistOption(const std::vector<std::string>& args, std::size_t& i, NetlistOptions& out,
                       std::string& error);

// "" when the design can be written, else the message: checked before any
// file is written.
std::string NetlistProblem(const NetlistOptions& options, const NetlistDesign& design);
// Stages the files asked for in `outputs`; false after a message on `err`.
bool StageNetlists(const NetlistOptions& options, const NetlistDesign& design, OutputBatch& outputs,
                   std::ostream& err);

std::string NetlistUsageText();

}  // namespace korvanel::cli
