#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/netlist/spice_deck.h"

// The design's chain as a deck for an ngspice transient: the input a time
// signal in place of the AC source, the signals the time responses export
// written at every time point of the analysis.
namespace korvanel {

struct DeckDrive {
    enum class Shape { Linear, SineBurst };
    Shape shape = Shape::Linear;
    // Linear: the input at each time in units of its full scale, held
    // linearly between (a PWL source). SineBurst: the times alone, as points
    // the analysis must land on.
    std::vector<double> times;  // s, rising, from 0
    std::vector<double> values;
    // SineBurst: sin(2 pi freq t) for 0 <= t < end, then 0. A B source gives
    // the sine exactly at every time point; a dense PWL would bring a
    // breakpoint per point, and at each of them ngspice restarts its
    // integration at first order, losing more than it gains.
    double freq = 0.0;  // Hz
    double end = 0.0;   // s
    double stop = 0.0;      // s: the analysis' end
    double max_step = 0.0;  // s: its largest time step
};

// The values, the subcircuits and the chain as SpiceDeckText has them, Vin
// driven by `drive`, ".tran" to its stop with its largest step under tight
// tolerances (trapezoidal, reltol 1e-6: within about 1e-8 of the peaks at a step
// of 1e-6 s for the default design), and a .control block that writes to
// `data_file` the time and, under the CSV's column names, Vin_V, Vcomp_V
// and Vlowup_V (where switched in), AmpV_V, AmpI_A, ConeVelocity_m_s,
// SpeakerX_m and Pressure_Pa.
// Precondition: NetlistValueProblem(d.params) is "", drive.times has 2 or more.
std::string TransientDeckText(const NetlistDesign& d, const DeckDrive& drive, std::string_view data_file);

}  // namespace korvanel
