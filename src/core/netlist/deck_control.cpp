/*
 * Builds the script that ngspice runs inside the deck: it runs the analysis, derives each curve
 * from node voltages and source currents, takes every `decade_count`-th point and writes the
 * result with wrdata. One table of columns drives all four loops, so a curve keeps its name and
 * its place from the computation to the file. The script works in the analysis' plot first, then
 * opens a new one and reads the old one through $sweep.
 */
#include "core/netlist/deck_control.h"

#include <array>

namespace korvanel {

namespace {

struct Column {
    std::string_view name;  // as the program names the curve
    std::string_view vector;  // the complex value in the analysis' plot
    std::string_view amplitude;  // of `vector`, in the unit of korvanel-cli --csv
};

// The order, names and units of korvanel-cli --csv. A phase is that of the
// vector, in degrees; AmpI's is the current's against the amplifier voltage.
constexpr std::array<Column, 12> kColumns{{
    {"Zspkr", "zair", "mag(zair)"},
    {"ZspkrInBox", "zbox", "mag(zbox)"},
    {"Zzobel", "zzo", "mag(zzo)"},
    {"ZzobelSpkrBox", "zzb", "mag(zzb)"},
    {"LowUp", "hlu", "db(hlu)"},
    {"Comp", "hco", "db(hco)"},
    {"All", "hall", "db(hall)"},
    {"ConeVelocity", "vel", "100*mag(vel)"},
    {"SpeakerX", "xcone", "10000*mag(xcone)"},
    {"Spl", "pspl", "db(pspl/2e-5)"},
    {"AmpV", "vamp", "mag(vamp)"},
    {"AmpI", "yamp", "10*mag(iamp)"},
}};

}  // namespace

std::string ControlBlock(std::string_view data_file, std::int32_t decade_count) {
    std::string text =
        ".control\n"
        "* Trigonometry in radians, whatever an init file set.\n"
        "unset units\n"
        "run\n"
        "set sweep = $curplot\n"
        "* An impedance is 1 V over the current its source gives (the current\n"
        "* into a source's + pin counts positive).\n"
        "let zair = -1/i(vzair)\n"
        "let zbox = -1/i(vzbox)\n"
        "let zzo = -1/i(vzzo)\n"
        "let zzb = -1/i(vzzb)\n"
        "let hlu = v(lu_out)\n"
        "let hco = v(co_out)\n"
        "let hall = v(all_out)\n"
        "let vamp = v(amp)\n"
        "let iamp = i(viamp)\n"
        "let yamp = iamp/vamp\n"
        "* Cone velocity (m/s), excursion (m), sound pressure (Pa): Bl and Sd\n"
        "* come from the .csparam lines.\n"
        "let vel = v(mot)/bl\n"
        "let xcone = vel/j(2*pi*frequency)\n"
        "let pspl = 1.2*frequency*sd*vel\n"
        "let f = real(frequency)\n";
    for (const Column& c : kColumns) {
        text += "let a_";
        text += c.name;
        text += " = ";
        text += c.amplitude;
        text += "\nlet p_";
        text += c.name;
        // With `units` unset, ph gives radians, hence the factor: pi/2 becomes 90.
        text += " = ph(";
        text += c.vector;
        text += ")*180/pi\n";
    }
    text +=
        "* The program's 1001 points, in a plot of their own.\n"
        "setplot new\n"
        "let frequency = vector(1001)\n";
    for (const Column& c : kColumns) {
        // The indexed assignments in the repeat loop need vectors that already have their full
        // length, and the new plot starts without them.
        for (const char* part : {"_amp", "_ph"}) {
            text += "let ";
            text += c.name;
            text += part;
            text += " = vector(1001)\n";
        }
    }
    // The analysis has 1000 * `decade_count` + 1 points. With a count of 3 that is 3001, and k = 0
    // to 1000 reads indices 0, 3, ... 3000, so both ends of the range are kept.
    const std::string stride = std::to_string(decade_count);
    text +=
        "let k = 0\n"
        "repeat 1001\n"
        "  let frequency[k] = {$sweep}.f[";
    text += stride;
    text += "*k]\n";
    for (const Column& c : kColumns) {
        for (const char* part : {"amp", "ph"}) {
            text += "  let ";
            text += c.name;
            text += '_';
            text += part;
            text += "[k] = {$sweep}.";
            // The suffix's first letter is the prefix of the full-length vector: amp reads
            // a_Zspkr, ph reads p_Zspkr.
            text += part[0];
            text += '_';
            text += c.name;
            text += '[';
            text += stride;
            text += "*k]\n";
        }
    }
    text +=
        "  let k = k + 1\n"
        "end\n"
        "setscale frequency\n"
        "set wr_singlescale\n"
        "set wr_vecnames\n"
        "set numdgt = 17\n"
        "wrdata ";
    // The name stands unquoted in the command, so a space would split it; NetlistNameProblem
    // rejects such deck names.
    text += data_file;
    for (const Column& c : kColumns) {
        text += ' ';
        text += c.name;
        text += "_amp ";
        text += c.name;
        text += "_ph";
    }
    text +=
        "\n"
        "quit 0\n"
        ".endc\n";
    return text;
}

}  // namespace korvanel
