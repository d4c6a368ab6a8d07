/*
 * Keeps one constant table of signal names, CSV columns and units, and answers lookups from it.
 * Info indexes it by the enum's value while FindChainSignal searches it by name, so both rest on
 * the same rows.
 */
#include "core/transient/chain_signals.h"

namespace korvanel {

namespace {

using S = ChainSignal;
// Rows must follow the enum's order, since Info never checks the id. A missing row would still
// compile and leave an empty last entry.
const std::array<ChainSignalInfo, kChainSignalCount> kSignals{{
    {S::Vin, "Vin", "Vin_V", "V"},
    {S::Vcomp, "Vcomp", "Vcomp_V", "V"},
    {S::Vlowup, "Vlowup", "Vlowup_V", "V"},
    {S::AmpV, "AmpV", "AmpV_V", "V"},
    {S::AmpI, "AmpI", "AmpI_A", "A"},
    {S::ConeVelocity, "ConeVelocity", "ConeVelocity_m_s", "m/s"},
    {S::SpeakerX, "SpeakerX", "SpeakerX_m", "m"},
    {S::Pressure, "Pressure", "Pressure_Pa", "Pa"},
    {S::DriverI, "DriverI", "DriverI_A", "A"},
}};

}  // namespace

const std::array<ChainSignalInfo, kChainSignalCount>& ChainSignalInfos() { return kSignals; }
const ChainSignalInfo& Info(ChainSignal s) { return kSignals[static_cast<std::size_t>(s)]; }

// On failure `out` keeps its old value.
bool FindChainSignal(std::string_view name, ChainSignal& out) {
    for (const ChainSignalInfo& info : kSignals) {
        if (info.id != S::DriverI && info.name == name) {
            out = info.id;
            return true;
        }
    }
    return false;
}

bool HasSignal(const SweepSettings& s, ChainSignal signal) {
    if (signal == S::Vcomp) return s.use_compensator;
    if (signal == S::Vlowup) return s.use_low_up;
    return true;
}

}  // namespace korvanel
