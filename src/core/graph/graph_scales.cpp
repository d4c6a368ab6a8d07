/*
 * Turns the positions of the five scale controls into values, field texts and the spans and shifts
 * the traces are scaled with. Each handler reads its control's position, deals with one it cannot
 * use and hands the value to Store, which keeps number and text in step. ComputeSpans is a
 * separate, later step: a handler leaves the spans as they were, so a new value reaches them only
 * once it has run.
 */
#include "core/graph/graph_scales.h"

#include "core/text/number_text.h"

namespace korvanel {

namespace {

// The rows must stay in the order of ScaleControl, since RestoreDefault finds a control's default
// by its enum value.
constexpr std::array<ScaleControlInfo, kScaleControlCount> kControls{{
    {ScaleControl::AmplitudePerDiv, "UdAmplitudePerDiv", "TbxAmplitudePerDiv", 0, 3, 1, 2},
    {ScaleControl::AmplitudeOffset, "UdAmplitudeOffset", "TbxAmplitudeOffset", -100, 100, 1, 0},
    {ScaleControl::NDivs, "UdnDivs", "TbxNDivs", 4, 12, 2, 10},
    {ScaleControl::PhasePerDiv, "UdPhasePerDiv", "TbxPhasePerDiv", 0, 3, 1, 3},
    {ScaleControl::PhaseOffset, "UdPhaseOffset", "TbxPhaseOffset", -12, 12, 1, 4},
}};

// No entry may be 0, as PerDivValue and the handlers take 0 to mean that no value was found. This
// table runs past its control's maximum of 3, so a position of 4 or 5 set without that limit still
// gives 50 or 100.
constexpr std::array<std::int32_t, 6> kAmplitudePerDiv{1, 3, 10, 20, 50, 100};
constexpr std::array<std::int32_t, 4> kPhasePerDiv{5, 10, 20, 45};

// Value of a per-division position, or `current` for a position the table
// does not hold.
template <std::size_t N>
std::int32_t FromTable(const std::array<std::int32_t, N>& table, std::int16_t position, std::int32_t current) {
    if (position < 0 || static_cast<std::size_t>(position) >= N) return current;
    return table[static_cast<std::size_t>(position)];
}

}  // namespace

const std::array<ScaleControlInfo, kScaleControlCount>& ScaleControls() { return kControls; }

std::int32_t PerDivValue(ScaleControl c, std::int16_t position) {
    if (c == ScaleControl::AmplitudePerDiv) return FromTable(kAmplitudePerDiv, position, 0);
    if (c == ScaleControl::PhasePerDiv) return FromTable(kPhasePerDiv, position, 0);
    return 0;
}

// Both per-division values are still 0 here, so a position outside its table has no earlier value
// to keep: 7 for the amplitude is replaced by position 2, which stands for 10.
GraphScales::GraphScales(const ScalePositions& positions) : positions_(positions) {
    UdnDivsClick();
    UdAmplitudePerDivClick();
    UdAmplitudeOffsetClick();
    UdPhasePerDivClick();
    UdPhaseOffsetClick();
}

// The returned reference is to the stored text, which the next call for the same control
// overwrites.
const std::string& GraphScales::Store(ScaleControl c, std::int32_t& variable, std::int32_t value) {
    variable = value;
    texts_[Index(c)] = FormatInt(value, 2);
    return texts_[Index(c)];
}

void GraphScales::RestoreDefault(ScaleControl c) { positions_[Index(c)] = kControls[Index(c)].default_position; }

// A settings file can hold any 16-bit position. Positions the tables do not
// hold keep the value as it was; only when that would leave the scale without
// a per-division value (never set before) does the default take over, since
// a zero span cannot be drawn.
const std::string& GraphScales::UdAmplitudePerDivClick() {
    const ScaleControl c = ScaleControl::AmplitudePerDiv;
    std::int32_t value = FromTable(kAmplitudePerDiv, Position(c), amplitude_per_div_);
    if (value == 0) {
        RestoreDefault(c);
        value = FromTable(kAmplitudePerDiv, Position(c), amplitude_per_div_);
    }
    return Store(c, amplitude_per_div_, value);
}

const std::string& GraphScales::UdPhasePerDivClick() {
    const ScaleControl c = ScaleControl::PhasePerDiv;
    std::int32_t value = FromTable(kPhasePerDiv, Position(c), phase_per_div_);
    if (value == 0) {
        RestoreDefault(c);
        value = FromTable(kPhasePerDiv, Position(c), phase_per_div_);
    }
    return Store(c, phase_per_div_, value);
}

const std::string& GraphScales::UdnDivsClick() {
    const ScaleControl c = ScaleControl::NDivs;
    // The number of divisions multiplies both spans, so it must be at least 1. There is no upper
    // check: position 40 gives 40 divisions.
    if (Position(c) < 1) RestoreDefault(c);
    return Store(c, n_divs_, Position(c));
}

const std::string& GraphScales::UdAmplitudeOffsetClick() {
    return Store(ScaleControl::AmplitudeOffset, amplitude_offset_, Position(ScaleControl::AmplitudeOffset));
}

const std::string& GraphScales::UdPhaseOffsetClick() {
    return Store(ScaleControl::PhaseOffset, phase_offset_, Position(ScaleControl::PhaseOffset));
}

const std::string& GraphScales::Click(ScaleControl c) {
    switch (c) {
        case ScaleControl::AmplitudePerDiv: return UdAmplitudePerDivClick();
        case ScaleControl::AmplitudeOffset: return UdAmplitudeOffsetClick();
        case ScaleControl::NDivs: return UdnDivsClick();
        case ScaleControl::PhasePerDiv: return UdPhasePerDivClick();
        case ScaleControl::PhaseOffset: break;
    }
    return UdPhaseOffsetClick();
}

// With the default positions, 10 per division over 10 divisions gives an amplitude span of 100 and
// a shift of 0. The phase gets 45 x 10 = 450 and 45 x 4 = 180, which puts -180 degrees on the
// plot's bottom edge and 270 on its top.
void GraphScales::ComputeSpans() {
    amplitude_span_ = amplitude_per_div_ * n_divs_;
    amplitude_shift_ = amplitude_per_div_ * amplitude_offset_;
    phase_span_ = phase_per_div_ * n_divs_;
    phase_shift_ = phase_per_div_ * phase_offset_;
}

}  // namespace korvanel
