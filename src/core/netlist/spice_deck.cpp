/*
 * Assembles the text of an ngspice deck or of a subcircuit library from a design. Both begin with
 * DeckHeaderText and use the same SubcircuitsText; the deck adds the values, the test circuits,
 * the chain, the analysis and the control block. The test circuits and the chain share only the
 * ground node, so a single .ac run solves them side by side. Their node and source names are a
 * contract with ControlBlock, which reads them by name.
 */
#include "core/netlist/spice_deck.h"

#include <cstdint>

#include "core/netlist/deck_control.h"
#include "core/netlist/netlist_values.h"
#include "core/netlist/subcircuits.h"
#include "core/text/number_text.h"

namespace korvanel {

namespace {

// A file name may hold line breaks; in a comment they would start a line
// that ngspice reads as a circuit element.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // turn into spaces, which would spoil UTF-8 names.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return line;
}

// The top of the range, one factor of 10 per decade: 20 Hz and 3 decades give 20000 Hz. A count of
// 0 gives `freq_low` itself.
double RangeHigh(const SweepSettings& s) {
    double high = s.freq_low;
    for (std::int32_t d = 0; d < s.decade_count; ++d) high *= 10.0;
    return high;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

// SPICE takes the first line of a deck as its title, whatever it holds, so this text has to come
// before everything else. Every line starts with '*', which also makes it a comment in a library.
std::string DeckHeaderText(const NetlistDesign& d, std::string_view what) {
    const SweepSettings& s = d.settings;
    std::string text = "* Korvanel " KORVANEL_VERSION ": ";
    text += what;
    text += "\n* Design: ";
    text += OneLine(d.design_name);
    text += "\n* Compensator ";
    text += OnOff(s.use_compensator);
    text += ", Low-Up ";
    text += OnOff(s.use_low_up);
    text += ", Zobel ";
    text += OnOff(s.use_zobel);
    text += "\n* Range: ";
    text += std::to_string(s.freq_low);
    text += '-';
    text += FormatShortest(RangeHigh(s));
    text += " Hz\n";
    return text;
}

namespace {

// The names defined here are what expressions in braces refer to later, such as {InputLevel} at
// the chain's source.
std::string ParamLines(const std::vector<NetlistValue>& values) {
    std::string text;
    for (const NetlistValue& v : values) {
        text += ".param ";
        text += v.name;
        text += '=';
        text += FormatExponent(v.value);
        text += '\n';
    }
    return text;
}

// Lists name and unit of each value in comment lines of at most 78 characters, as long as a single
// item fits. The last item is recognised by its name, so names must be unique within the list.
std::string UnitComment(const std::vector<NetlistValue>& values) {
    std::string text = "* Units:";
    std::size_t width = text.size();
    for (const NetlistValue& v : values) {
        std::string item = " ";
        item += v.name;
        item += ' ';
        item += v.unit;
        item += v.name == values.back().name ? "." : ",";
        // `width` is the length of the current line. At 70, " Lcms H," (8 characters) just fits;
        // at 71 it moves to a new line, whose width becomes 1 + 8 = 9.
        if (width + item.size() > 78) {
            text += "\n*";
            width = 1;
        }
        text += item;
        width += item.size();
    }
    text += '\n';
    return text;
}

// A subcircuit call: `name` must start with X, and `nodes` must follow the pin order of the
// block's .subckt. No space is put before the parameters, so InstanceParams has to supply its own.
std::string Instance(std::string_view name, std::string_view nodes, Block b) {
    std::string line(name);
    line += ' ';
    line += nodes;
    line += ' ';
    line += Info(b).name;
    line += InstanceParams(b);
    line += '\n';
    return line;
}

}  // namespace

// The chain as the program computes it: the input, the compensator, then
// the Low-Up filter, each where its switch is on, the amplifier, and the
// loudspeaker in its box with the Zobel network across it where switched on.
std::string ChainText(const SweepSettings& s, std::string_view source) {
    std::string text =
        "* The chain as the switches set it: the input signal, the compensator\n"
        "* and the Low-Up filter where switched on, the amplifier, the\n"
        "* loudspeaker in its box (and the Zobel network across it where\n"
        "* switched on). Viamp reads the amplifier's current.\n";
    // `source` must be a complete line that drives node `in`, where the chain begins.
    text += source;
    // The output of the last stage written so far. With only the Low-Up filter on, Xlowup runs
    // from in to lowup and Xamp from lowup to amp; with both switches off, Xamp starts at in.
    std::string node = "in";
    if (s.use_compensator) {
        text += Instance("Xcomp", node + " comp", Block::Compensator);
        node = "comp";
    }
    if (s.use_low_up) {
        text += Instance("Xlowup", node + " lowup", Block::LowUp);
        node = "lowup";
    }
    text += Instance("Xamp", node + " amp", Block::Amplifier);
    // A source of 0 V changes nothing in the circuit but gives ngspice a branch current to report.
    // It counts positive from amp to spk, towards the load, and includes the Zobel network's
    // share.
    text += "Viamp amp spk dc 0\n";
    text += Instance("Xspk", "spk 0 mot", Block::DriverInBox);
    if (s.use_zobel) text += Instance("Xzobel", "spk 0", Block::Zobel);
    return text;
}

std::string DeckValuesText(const NetlistDesign& d) {
    std::string text = "\n* The design's values.\n";
    const std::vector<NetlistValue> inputs = InputValues(d.params);
    text += UnitComment(inputs);
    text += ParamLines(inputs);
    const std::vector<NetlistValue> derived = DerivedValues(d.params);
    text +=
        "* The driver and the box as electrical elements, as the design holds\n"
        "* them: Lcms = Bl*Cms*Bl, Cmms = Mms/Bl/Bl, Rrms = Bl*Bl/Rms,\n"
        "* Lcbx = Bl*Cbx*Bl with Cbx = Vbx/Sd/Sd*7.14e-6, Rrbx = Bl*Bl/Rbx.\n"
        "* A change of an input above needs them computed again.\n";
    text += UnitComment(derived);
    text += ParamLines(derived);
    // Parameters are not visible to the control language; .csparam hands over the two that the
    // velocity and the sound pressure are computed with.
    text += "* For the .control block.\n.csparam Bl={Bl}\n.csparam Sd={Sd}\n\n";
    text += SubcircuitsText(d.params);
    return text;
}

std::string SpiceDeckText(const NetlistDesign& d, std::string_view data_file) {
    const SweepSettings& s = d.settings;
    std::string text = DeckHeaderText(d, "ngspice deck");
    text +=
        "* Run: ngspice -b on this file writes ";
    text += data_file;
    text +=
        " in the current folder:\n"
        "* the frequency in Hz, then amplitude and phase (degrees) of Zspkr,\n"
        "* ZspkrInBox, Zzobel, ZzobelSpkrBox (ohm), LowUp, Comp, All (dB),\n"
        "* ConeVelocity (cm/s), SpeakerX (0.1 mm), Spl (dB), AmpV (V) and AmpI\n"
        "* (0.1 A), at the program's 1001 points, as korvanel-cli --csv has them.\n";
    text += DeckValuesText(d);
    // Each network has its own source because the impedance is taken from that source's current;
    // on a shared one the currents would add up. The motional nodes have names of their own for
    // the same reason: `mot` belongs to the chain.
    text +=
        "\n* Each impedance: the network alone across a 1 V source.\n"
        "Vzair air 0 dc 0 ac 1\n";
    text += Instance("Xair", "air 0 air_mot", Block::Driver);
    text += "Vzbox box 0 dc 0 ac 1\n";
    text += Instance("Xbox", "box 0 box_mot", Block::DriverInBox);
    text += "Vzzo zo 0 dc 0 ac 1\n";
    text += Instance("Xzo", "zo 0", Block::Zobel);
    // Here the sum is wanted: both networks hang on node zb, so the source's current gives their
    // parallel impedance.
    text += "Vzzb zb 0 dc 0 ac 1\n";
    text += Instance("Xzb_zobel", "zb 0", Block::Zobel);
    text += Instance("Xzb_box", "zb 0 zb_mot", Block::DriverInBox);
    text +=
        "\n* The transmissions of the Low-Up filter, the compensator and both in\n"
        "* series, each from a 1 V source, whatever the switches.\n"
        "Vlu lu_in 0 dc 0 ac 1\n";
    text += Instance("Xlu", "lu_in lu_out", Block::LowUp);
    text += "Vco co_in 0 dc 0 ac 1\n";
    text += Instance("Xco", "co_in co_out", Block::Compensator);
    // Compensator first, then Low-Up, the order of ChainText. With 1 V at the input, the voltage
    // at all_out is itself the transmission.
    text += "Vall all_in 0 dc 0 ac 1\n";
    text += Instance("Xall_co", "all_in all_mid", Block::Compensator);
    text += Instance("Xall_lu", "all_mid all_out", Block::LowUp);
    text += '\n';
    text += ChainText(s, "Vin in 0 dc 0 ac {InputLevel}\n");
    text += "\n* 1000 points a decade; the program's 1001 points are ";
    if (s.decade_count == 1) {
        text += "all of them";
    } else {
        text += "one in ";
        text += std::to_string(s.decade_count);
        text += " of them";
    }
    // The end frequency and the stride in ControlBlock both come from `decade_count` and must
    // agree: 2 decades give 2001 points, of which every second one is written.
    text += ".\n.ac dec 1000 ";
    text += FormatExponent(static_cast<double>(s.freq_low));
    text += ' ';
    text += FormatExponent(RangeHigh(s));
    text += "\n\n";
    text += ControlBlock(data_file, s.decade_count);
    text += ".end\n";
    return text;
}

// Holds definitions only, with no source, analysis or .end, so that another circuit can include
// it.
std::string SubcircuitLibraryText(const NetlistDesign& d) {
    std::string text = DeckHeaderText(d, "subcircuits");
    text +=
        "* The blocks of the design for a schematic tool's symbols: each .subckt\n"
        "* takes its values as params:, in SI units (ohm, H, F), the design's as\n"
        "* defaults. The op-amps are ideal; KORVANEL_OPAMP says how to put a real\n"
        "* one in their place.\n\n";
    text += SubcircuitsText(d.params);
    return text;
}

}  // namespace korvanel
