#include "core/graph/trace_colors.h"

namespace korvanel {

namespace {

// Twelve colours apart from each other, from the cursor's, the measurements'
// and the extra curves' (CIE76 distance 20 or more between any two), each
// with a contrast of 2:1 or more on the white and on the black background.
// Magenta and red stay where users know them; the others are the old hues
// (yellow, lime, aqua, cream, silver) made dark enough to show on white.
constexpr std::array<Color, kCurveCount> kDefaults{
    ColorFromRgb(0xFF00FF),  // Z Spkr in Air: magenta
    ColorFromRgb(0xC8B400),  // Z Spkr in Box: dark yellow
    ColorFromRgb(0x00D000),  // Z Zobel: green
    ColorFromRgb(0x00B0E0),  // Z Zobel+Spkr: aqua
    ColorFromRgb(0x208000),  // LowUp: dark green
    ColorFromRgb(0xC09070),  // Compensator: tan
    ColorFromRgb(0x909090),  // All: grey
    ColorFromRgb(0xD00060),  // Cone Velocity: raspberry
    ColorFromRgb(0x707000),  // Speaker X: olive
    ColorFromRgb(0xFF0000),  // Spl: red
    ColorFromRgb(0x00C8A0),  // Amplifier V: sea green
    ColorFromRgb(0x7000B0),  // Amplifier I: purple
};

}  // namespace

void SetDefaultColors(TraceColors& colors) { colors.slot = kDefaults; }

TraceColors DefaultTraceColors() {
    TraceColors c;
    SetDefaultColors(c);
    return c;
}

}  // namespace korvanel
