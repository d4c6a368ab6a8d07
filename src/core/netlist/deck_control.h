#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The deck's .control block: runs the analysis and writes the twelve curves
// as korvanel-cli --csv holds them, at the program's 1001 points.
namespace korvanel {

// The analysis steps 1000 points a decade; the program's sweep takes every
// `decade_count`-th of them. `data_file` is written in the folder ngspice runs
// in. The nodes and sources read are those SpiceDeckText wires.
std::string ControlBlock(std::string_view data_file, std::int32_t decade_count);

}  // namespace korvanel
