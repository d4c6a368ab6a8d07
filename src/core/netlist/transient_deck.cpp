/*
 * Assembles the text of an ngspice transient deck; nothing is run here. The header, values and
 * chain come from the functions shared with the other decks, with the lines from Source as the
 * chain's input. After them come the solver options, the ".tran" line and a control block that
 * turns node voltages and element currents into the exported signals. That block relies on node,
 * instance and element names set by the chain and the subcircuits, so a renaming there has to be
 * repeated here.
 */
#include "core/netlist/transient_deck.h"

#include <cstddef>

#include "core/text/number_text.h"

namespace korvanel {

namespace {

// One "+ time value" continuation line a point: a deck of a long signal
// stays within any line length a reader has.
std::string PwlSource(std::string_view head, const std::vector<double>& t, const std::vector<double>* u) {
    std::string text(head);
    text += " dc 0 PWL(\n";
    for (std::size_t k = 0; k < t.size(); ++k) {
        text += "+ ";
        text += FormatExponent(t[k]);
        text += ' ';
        // Without u each point gets 0, for a source that matters only by its times. With u, it is
        // read by the index of t and needs at least as many entries.
        text += u != nullptr ? FormatExponent((*u)[k]) : std::string("0");
        text += '\n';
    }
    text += "+ )\n";
    return text;
}

std::string Source(const NetlistDesign& d, const DeckDrive& drive) {
    if (drive.shape == DeckDrive::Shape::Linear) {
        std::vector<double> volts = drive.values;
        // Scales a copy, as the drive is const: a value of 0.5 at an InputLevel of 2 becomes 1 V.
        // The burst below leaves InputLevel in braces for ngspice to fill in.
        for (double& v : volts) v *= d.params.InputLevel;
        return "* The input, in volts, held linearly between its points.\n" + PwlSource("Vin in 0", drive.times, &volts);
    }
    std::string text =
        "* The input: the sine burst from a B source, exact at every time point;\n"
        "* Vbreak adds nothing but the points the analysis must land on.\n"
        "Bin x 0 V = {InputLevel}*sin(2*pi*";
    text += FormatExponent(drive.freq);
    text += "*time)*u(";
    // The step function ends the burst: with end = 0.01, a time of 0.004 gives u(0.006) = 1 and a
    // time of 0.02 gives u(-0.01) = 0.
    text += FormatExponent(drive.end);
    text += "-time)\n";
    // Sits in series between the sine's node x and the chain's input, at zero volts throughout.
    text += PwlSource("Vbreak in x", drive.times, nullptr);
    return text;
}

}  // namespace

std::string TransientDeckText(const NetlistDesign& d, const DeckDrive& drive, std::string_view data_file) {
    const SweepSettings& s = d.settings;
    std::string text = DeckHeaderText(d, "ngspice transient");
    text += "* Run: ngspice -b on this file writes ";
    text += data_file;
    text +=
        " in the current folder: the time (s)\n"
        "* and the signals of korvanel-cli --export-time in SI units, at every time\n"
        "* point of the analysis.\n";
    text += DeckValuesText(d);
    // The control block cannot read .param values directly; .csparam hands these two over for the
    // excursion and pressure formulas. They appear there in lower case, as ngspice folds names.
    text += ".csparam Lcms={Lcms}\n.csparam Cmms={Cmms}\n\n";
    text += ChainText(s, Source(d, drive));
    text +=
        "\n* Tight tolerances: the trapezoidal rule's error falls with the square of\n"
        "* the step, the backward Euler steps ngspice takes after each breakpoint\n"
        "* with the step alone.\n"
        ".options method=trap reltol=1e-6 abstol=1e-15 vntol=1e-12 chgtol=1e-20\n"
        ".tran ";
    // The arguments are print step, stop, start and largest step. The last one is what bounds the
    // integration step.
    text += FormatExponent(drive.max_step);
    text += ' ';
    text += FormatExponent(drive.stop);
    text += " 0 ";
    text += FormatExponent(drive.max_step);
    // A capacitor's current is not kept unless asked for, and naming one vector drops the default
    // set, hence the "all" beside it.
    text +=
        "\n.save all @c.xspk.cmms[i]\n\n"
        ".control\n"
        "run\n"
        "* The cone: its velocity is v(mot) / Bl; Lcms carries Bl x / Lcms and\n"
        "* Cmms Cmms Bl a, x the excursion and a the acceleration.\n"
        "let Vin_V = v(in)\n";
    if (s.use_compensator) text += "let Vcomp_V = v(comp)\n";
    if (s.use_low_up) text += "let Vlowup_V = v(lowup)\n";
    // Dividing the current of Cmms by Cmms Bl leaves the acceleration, from which the pressure
    // follows. wr_singlescale writes the time column once instead of before each signal, and 17
    // digits carry a double without loss.
    text +=
        "let AmpV_V = v(amp)\n"
        "let AmpI_A = i(viamp)\n"
        "let ConeVelocity_m_s = v(mot)/bl\n"
        "let SpeakerX_m = l.xspk.lcms#branch*lcms/bl\n"
        "let Pressure_Pa = 1.2*sd*@c.xspk.cmms[i]/(cmms*bl)/(2*pi)\n"
        "set wr_singlescale\n"
        "set wr_vecnames\n"
        "set numdgt = 17\n"
        "wrdata ";
    text += data_file;
    text += " Vin_V";
    // These tests must match those before the "let" lines, or wrdata would name a vector that was
    // not defined.
    if (s.use_compensator) text += " Vcomp_V";
    if (s.use_low_up) text += " Vlowup_V";
    text +=
        " AmpV_V AmpI_A ConeVelocity_m_s SpeakerX_m Pressure_Pa\n"
        "quit 0\n"
        ".endc\n"
        ".end\n";
    return text;
}

}  // namespace korvanel
