/*
 * Keeps the range and the three network switches in step between the command line, a design file
 * and the options. SetSwitchFlag stores a value together with a mark that the command line gave
 * it, and TakeFileSwitches fills in just the values without a mark. For the networks the command
 * line thus wins whether the file is taken before or after the flags. SwitchesOf packs the result
 * back into the form used for files.
 */
#include "switch_options.h"

#include "cli_options.h"

namespace korvanel::cli {

bool IsSwitchFlag(const std::string& arg) {
    // rfind with position 0 matches at the start only, so it is a prefix test. "--no-zobel" loses
    // its first five characters and becomes "--zobel", which lets both forms share one comparison.
    const std::string name = arg.rfind("--no-", 0) == 0 ? "--" + arg.substr(5) : arg;
    return name == "--compensator" || name == "--lowup" || name == "--zobel";
}

// Expects a flag that IsSwitchFlag accepts: a name other than the first two falls through to the
// Zobel switch.
void SetSwitchFlag(const std::string& arg, Options& out) {
    const bool on = arg.rfind("--no-", 0) != 0;
    const std::string name = on ? arg.substr(2) : arg.substr(5);
    if (name == "compensator") {
        out.use_compensator = on;
        // Marked for the --no- form as well, so an explicit "off" also holds against a file that
        // switches the network on.
        out.switches_given.compensator = true;
    } else if (name == "lowup") {
        out.use_low_up = on;
        out.switches_given.low_up = true;
    } else {
        out.use_zobel = on;
        out.switches_given.zobel = true;
    }
}

// Each value is decided separately. With --no-zobel given and a file that has both low_up and
// zobel on, the Low-Up filter comes on and the Zobel network stays out.
void TakeFileSwitches(const DesignSwitches& file, Options& out) {
    if (!out.switches_given.range) out.range_index = static_cast<int>(file.range);
    if (!out.switches_given.compensator) out.use_compensator = file.compensator;
    if (!out.switches_given.low_up) out.use_low_up = file.low_up;
    if (!out.switches_given.zobel) out.use_zobel = file.zobel;
}

DesignSwitches SwitchesOf(const Options& opt) {
    // Filled by position: the three switches are all bool, so swapping two of them here or in
    // DesignSwitches would still compile and save the wrong network.
    return DesignSwitches{opt.use_compensator, opt.use_low_up, opt.use_zobel, static_cast<std::size_t>(opt.range_index)};
}

std::string SwitchUsageText() {
    return "  --range LOW-HIGH  sweep range: 1-100, 1-1000 (default), 10-100, 10-1000,\n"
           "                    10-10000, 100-1000, 100-10000, 1000-10000\n"
           "  --compensator     switch the compensator into the chain\n"
           "  --lowup           switch the Low-Up filter into the chain\n"
           "  --zobel           switch the Zobel network across the loudspeaker\n"
           "  --no-compensator, --no-lowup, --no-zobel\n"
           "                    switch that network out (the default)\n"
           "                    The range and switches of a --param file saved with them\n"
           "                    replace the defaults; these options, wherever given, win\n"
           "                    over the file, the last one for a network counting\n";
}

}  // namespace korvanel::cli
