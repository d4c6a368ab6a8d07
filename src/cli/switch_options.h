#pragma once
#include <string>

#include "core/files/switches_section.h"

// The sweep range and the network switches on the command line: --range,
// --compensator, --lowup, --zobel and their --no- forms. A --param file's
// switches section sets each of the four the command line leaves open, so
// a design saved with its networks switched in computes as it was saved.
namespace korvanel::cli {

struct Options;

// Which of the four the command line sets; the rest may come from a file.
struct SwitchesGiven {
    bool range = false;
    bool compensator = false;
    bool low_up = false;
    bool zobel = false;
};

// --compensator, --lowup, --zobel, --no-compensator, --no-lowup, --no-zobel.
bool IsSwitchFlag(const std::string& arg);
// Sets the switch the flag names, the last flag for a switch winning.
void SetSwitchFlag(const std::string& arg, Options& out);

// The file's switches and range, into each the command line leaves open.
void TakeFileSwitches(const DesignSwitches& file, Options& out);
// The four as the options now hold them, as --write-param saves them.
DesignSwitches SwitchesOf(const Options& opt);

std::string SwitchUsageText();

}  // namespace korvanel::cli
