#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "core/model/frequency_range.h"

// The signals of the chain that a time response follows, in SI units, in the
// order of the exported columns. The driver's own current (the amplifier's
// less the Zobel network's) is kept beside them for the voice coil's power.
namespace korvanel {

enum class ChainSignal { Vin, Vcomp, Vlowup, AmpV, AmpI, ConeVelocity, SpeakerX, Pressure, DriverI };
inline constexpr std::size_t kChainSignalCount = 9;

struct ChainSignalInfo {
    ChainSignal id;
    std::string_view name;    // "SpeakerX", as --show-time names it
    std::string_view column;  // "SpeakerX_m", the CSV header
    std::string_view unit;    // "m"
};

const std::array<ChainSignalInfo, kChainSignalCount>& ChainSignalInfos();
const ChainSignalInfo& Info(ChainSignal s);
// The exported signals (all but DriverI); false for any other name.
bool FindChainSignal(std::string_view name, ChainSignal& out);

// Whether the chain has the signal with these switches: a stage's output
// only when it is switched in; DriverI always (it is not exported).
bool HasSignal(const SweepSettings& s, ChainSignal signal);

}  // namespace korvanel
