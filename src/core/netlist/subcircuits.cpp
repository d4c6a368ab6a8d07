/*
 * Writes the text of the design's ngspice subcircuits. For each block, Head builds the ".subckt"
 * line from the block's entry in one table and the design's values, and a fixed body follows that
 * refers to the same value names in braces. InstanceParams walks the same table, so an instance
 * line and its subcircuit agree on which values pass between them. A value name therefore has to
 * match in the table, in the body and in the design's value lists.
 */
#include "core/netlist/subcircuits.h"

#include <array>

#include "core/netlist/netlist_values.h"
#include "core/text/number_text.h"

namespace korvanel {

namespace {

using namespace std::string_view_literals;
// BlockInfo keeps only a span of these names, so the arrays need static storage. Lgy is not among
// the compensator's names, because the body computes it from Rgy1, Cgy and Rgy2.
constexpr std::array kLowUpParams{"Rlu1"sv, "Rlu2"sv, "Rlu3"sv, "Clu1"sv};
constexpr std::array kCompensatorParams{"Rco1"sv, "Rco2"sv, "Cco1"sv, "Rgy1"sv, "Rgy2"sv, "Cgy"sv};
constexpr std::array kZobelParams{"Rzo1"sv, "Lzo1"sv, "Czo1"sv, "Rzo2"sv, "Czo2"sv};
constexpr std::array kDriverParams{"Re"sv, "Le"sv, "Lcms"sv, "Cmms"sv, "Rrms"sv};
constexpr std::array kDriverInBoxParams{"Re"sv, "Le"sv, "Lcms"sv, "Cmms"sv, "Rrms"sv, "Lcbx"sv, "Rrbx"sv};

// Indexed by the numeric value of Block, so the entries keep the order of that enum: Block::Zobel
// is 4 and finds the fifth entry. Each name is repeated in its block's ".ends" line and has to
// change there too.
const std::array<BlockInfo, 7> kBlocks{{
    {"KORVANEL_OPAMP", {}},
    {"KORVANEL_LOWUP", kLowUpParams},
    {"KORVANEL_COMPENSATOR", kCompensatorParams},
    {"KORVANEL_AMPLIFIER", {}},
    {"KORVANEL_ZOBEL", kZobelParams},
    {"KORVANEL_DRIVER", kDriverParams},
    {"KORVANEL_DRIVER_IN_BOX", kDriverInBoxParams},
}};

// Inputs are searched before derived values, so a name found in both takes the input. A name in
// neither gives 0.0 and no error, which would become the subcircuit's default.
double ValueOf(const ParameterSet& p, std::string_view name) {
    for (const NetlistValue& v : InputValues(p)) {
        if (v.name == name) return v.value;
    }
    for (const NetlistValue& v : DerivedValues(p)) {
        if (v.name == name) return v.value;
    }
    return 0.0;
}

// ".subckt NAME pins params: A=1e+00 B=2e+00", the design's values as defaults.
std::string Head(Block b, std::string_view pins, const ParameterSet& p) {
    const BlockInfo& info = Info(b);
    std::string line = ".subckt ";
    line += info.name;
    line += ' ';
    line += pins;
    // A block without values ends its line after the pins, as in ".subckt KORVANEL_AMPLIFIER in
    // out".
    if (!info.params.empty()) line += " params:";
    for (std::string_view name : info.params) {
        line += ' ';
        line += name;
        line += '=';
        line += FormatExponent(ValueOf(p, name));
    }
    line += '\n';
    return line;
}

// The current through Vnull is an unknown that the solver settles so that the two inputs meet.
// That takes a feedback path from out to the inputs in the surrounding circuit; without one,
// nothing determines the current.
constexpr const char* kOpAmpBody =
    "* The ideal op-amp: a nullor. Vnull holds the inputs at one voltage; Fback\n"
    "* returns its current, so the inputs draw none; Fout drives the output\n"
    "* with whatever current the circuit around it asks. Exact, with no gain to\n"
    "* choose. For a real op-amp, replace this body by the vendor's model, e.g.\n"
    "*   Vcc vcc 0 dc 15\n"
    "*   Vee vee 0 dc -15\n"
    "*   Xu inp inn vcc vee out TL072\n"
    "* with .include of the model's file after the .ends (mind the model's own\n"
    "* pin order).\n"
    "Vnull inp inn dc 0\n"
    "Fback inn inp Vnull 1\n"
    "Fout 0 out Vnull 1\n"
    ".ends KORVANEL_OPAMP\n";

// With Rlu1 = Rlu2 = 10k and Rlu3 = 30k the gain falls from 4 at low frequencies to 1 at high
// ones. In the second stage only the ratio of Rinv1 to Rinv2 counts, as the ideal op-amps neither
// load o1 nor sag under it.
constexpr const char* kLowUpBody =
    "* First stage inverting: gain (Rlu2 + Rlu3 || Clu1) / Rlu1, from\n"
    "* (Rlu2 + Rlu3) / Rlu1 at low frequencies to Rlu2 / Rlu1 at high ones.\n"
    "Rlu1 in n1 {Rlu1}\n"
    "Rlu2 n1 f {Rlu2}\n"
    "Rlu3 f o1 {Rlu3}\n"
    "Clu1 f o1 {Clu1}\n"
    "X1 0 n1 o1 KORVANEL_OPAMP\n"
    "* Second stage: a unity inverter, giving back the polarity the program's\n"
    "* curves show. A builder who accepts an inverted output leaves it out.\n"
    "Rinv1 o1 n2 1e+04\n"
    "Rinv2 n2 out 1e+04\n"
    "X2 0 n2 out KORVANEL_OPAMP\n"
    ".ends KORVANEL_LOWUP\n";

// The divider cancels the high-frequency gain exactly: with Rco1 = 1k and Rco2 = 3k it passes 1/4,
// and the stage multiplies by 1 + 3 = 4. This holds because the op-amp's input draws nothing from
// node p. Rdiv1 and Rdiv2 take their values from Rco2 and Rco1, so they follow any change of
// these.
constexpr const char* kCompensatorBody =
    "* A non-inverting stage of gain 1 + Rco2 / Z, Z the branch Rco1 + Cco1 in\n"
    "* parallel with the branch Rgy1 + Lgy; its gain at high frequencies,\n"
    "* 1 + Rco2 / Rco1, is taken back to 0 dB by the divider Rdiv1 (Rco2) and\n"
    "* Rdiv2 (Rco1) in front.\n"
    "Rdiv1 in p {Rco2}\n"
    "Rdiv2 p 0 {Rco1}\n"
    "X1 p n out KORVANEL_OPAMP\n"
    "Rco2 out n {Rco2}\n"
    "Rco1 n c {Rco1}\n"
    "Cco1 c 0 {Cco1}\n"
    "Rgy1 n g {Rgy1}\n"
    "* Lgy is the inductance the gyrator simulates, Rgy1 * Cgy * Rgy2. A builder\n"
    "* puts the one-op-amp gyrator in place of Rgy1 and Lgy together; it comes\n"
    "* close to them while Rgy2 is much larger than Rgy1:\n"
    "*   Cgy n b {Cgy}\n"
    "*   Rgy2 b 0 {Rgy2}\n"
    "*   Xgy b o o KORVANEL_OPAMP\n"
    "*   Rgy1 o n {Rgy1}\n"
    "Lgy g 0 {Rgy1*Cgy*Rgy2}\n"
    ".ends KORVANEL_COMPENSATOR\n";

constexpr const char* kAmplifierBody =
    "E1 out 0 in 0 1\n"
    ".ends KORVANEL_AMPLIFIER\n";

// Each branch contains a capacitor, so the network takes no direct current. The inner nodes still
// reach a through the resistors, which gives them a defined voltage at the operating point.
constexpr const char* kZobelBody =
    "Rzo2 a z1 {Rzo2}\n"
    "Czo2 z1 b {Czo2}\n"
    "Rzo1 a z2 {Rzo1}\n"
    "Lzo1 z2 z3 {Lzo1}\n"
    "Czo1 z3 b {Czo1}\n"
    ".ends KORVANEL_ZOBEL\n";

// Shared by both driver blocks, so it carries no ".ends"; SubcircuitsText adds the one that fits.
constexpr const char* kVoiceCoil =
    "Re plus e {Re}\n"
    "Le e mot {Le}\n"
    "Lcms mot minus {Lcms}\n"
    "Cmms mot minus {Cmms}\n"
    "Rrms mot minus {Rrms}\n";

// Continues kVoiceCoil and uses its nodes mot and minus. Cdc scales with 1/Lcbx so that its share
// is the same for any box: its impedance over that of Lcbx is 1 / (w^2 * 1e15), and at 1 Hz, where
// w^2 is about 39.5, that is 2.5e-17.
constexpr const char* kBox =
    "Lcbx mot d {Lcbx}\n"
    "Rrbx mot minus {Rrbx}\n"
    "* The DC path: Lcms and Lcbx form a loop of inductances, which leaves an\n"
    "* operating point undetermined. Rdc closes it at DC; Cdc bypasses Rdc at\n"
    "* every other frequency, adding less than 1e-16 of Lcbx's impedance at 1 Hz\n"
    "* (and less above), which moves no curve by 1e-9.\n"
    "Rdc d minus 1e+00\n"
    "Cdc d minus {1e+15/Lcbx}\n";

}  // namespace

// The reference points into a static table and stays valid. The index is not checked, so b must be
// one of the enumerators.
const BlockInfo& Info(Block b) { return kBlocks[static_cast<std::size_t>(b)]; }

std::string InstanceParams(Block b) {
    const BlockInfo& info = Info(b);
    if (info.params.empty()) return "";
    std::string text = " params:";
    for (std::string_view name : info.params) {
        text += ' ';
        text += name;
        // Left of "=" stands the subcircuit's own parameter, right of it the deck's .param of the
        // same name. The instance thus follows the deck's .param lines instead of the defaults
        // written by Head.
        text += "={";
        text += name;
        text += '}';
    }
    return text;
}

// Each section is a comment, the Head line and a body closed by its ".ends". The op-amp's section
// defines what the X lines in the Low-Up and compensator bodies call.
std::string SubcircuitsText(const ParameterSet& p) {
    std::string text;
    text += "* Ideal op-amp. Pins: inp (+ input), inn (- input), out.\n";
    text += Head(Block::OpAmp, "inp inn out", p);
    text += kOpAmpBody;
    text += "\n* Low-Up filter. Pins: in, out (both against ground).\n";
    text += Head(Block::LowUp, "in out", p);
    text += kLowUpBody;
    text += "\n* Compensator. Pins: in, out (both against ground).\n";
    text += Head(Block::Compensator, "in out", p);
    text += kCompensatorBody;
    text += "\n* Power amplifier of unity gain, an ideal voltage source. Pins: in, out.\n";
    text += Head(Block::Amplifier, "in out", p);
    text += kAmplifierBody;
    text += "\n* Zobel network: Rzo2 + Czo2 in parallel with Rzo1 + Lzo1 + Czo1.\n"
            "* Pins: a, b (across the loudspeaker).\n";
    text += Head(Block::Zobel, "a b", p);
    text += kZobelBody;
    text += "\n* The driver in free air as an electrical circuit: Re and Le in series\n"
            "* with the motional branch, Lcms (compliance), Cmms (moving mass) and\n"
            "* Rrms (losses) in parallel. Pins: plus, minus, mot (the motional\n"
            "* branch's top: the cone velocity is V(mot, minus) / Bl).\n";
    text += Head(Block::Driver, "plus minus mot", p);
    text += kVoiceCoil;
    text += ".ends KORVANEL_DRIVER\n";
    text += "\n* The driver in its closed box: as in free air, with the box's compliance\n"
            "* Lcbx and its losses Rrbx across the motional branch. Pins: plus, minus,\n"
            "* mot (the cone velocity is V(mot, minus) / Bl).\n";
    text += Head(Block::DriverInBox, "plus minus mot", p);
    // The same text as in free air, so the two driver blocks cannot drift apart; only kBox is
    // added before the ".ends".
    text += kVoiceCoil;
    text += kBox;
    text += ".ends KORVANEL_DRIVER_IN_BOX\n";
    return text;
}

}  // namespace korvanel
