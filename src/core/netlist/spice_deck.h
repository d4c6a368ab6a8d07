#pragma once
#include <string>
#include <string_view>

#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

// The design as a circuit for ngspice: a deck that computes the program's
// twelve curves, and a library of the blocks alone for a schematic tool.
namespace korvanel {

struct NetlistDesign {
    ParameterSet params;     // the values, derived elements as the design holds them
    SweepSettings settings;  // range and switches
    std::string design_name;  // "Defaults" or the parameter file's name
};

// A self-contained deck: a header comment, the values as .param lines, the
// subcircuits, the top level wired as the program wires it for the switches,
// ".ac dec 1000" over the range and a .control block that writes the curves
// to `data_file` (as korvanel-cli --csv orders them) and quits with status 0.
// Precondition: NetlistValueProblem(d.params) is "".
std::string SpiceDeckText(const NetlistDesign& d, std::string_view data_file);

// The subcircuits alone, after a header comment, for a schematic tool.
std::string SubcircuitLibraryText(const NetlistDesign& d);

// The pieces the decks share, for a deck of another analysis: the header
// comment (`what` the deck is), the values as .param lines with the
// subcircuits, and the chain wired for the switches with `source` (lines
// that drive node "in" against ground) as its input.
std::string DeckHeaderText(const NetlistDesign& d, std::string_view what);
std::string DeckValuesText(const NetlistDesign& d);
std::string ChainText(const SweepSettings& s, std::string_view source);

}  // namespace korvanel
