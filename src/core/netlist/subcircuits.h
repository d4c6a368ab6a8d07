#pragma once
#include <span>
#include <string>
#include <string_view>

#include "core/model/parameter_set.h"

// The blocks of the design as ngspice subcircuits, shared by the deck and the
// library for a schematic tool: each .subckt with its pins named in comments
// and its values as "params:" defaults, the design's own.
namespace korvanel {

enum class Block { OpAmp, LowUp, Compensator, Amplifier, Zobel, Driver, DriverInBox };

struct BlockInfo {
    std::string_view name;                    // "KORVANEL_LOWUP"
    std::span<const std::string_view> params;  // value names, as the program names them
};
const BlockInfo& Info(Block b);

// Every .subckt, in the order of Block, the op-amp first.
std::string SubcircuitsText(const ParameterSet& p);

// " params: Rlu1={Rlu1} Rlu2={Rlu2} ..." for an instance line that takes the
// block's values from the deck's .param lines; "" for a block without any.
std::string InstanceParams(Block b);

}  // namespace korvanel
