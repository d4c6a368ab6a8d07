#include "core/graph/trace_colors.h"

namespace korvanel {

namespace {

constexpr Color kFuchsia = ColorFromRgb(0xFF00FF);
constexpr Color kYellow = ColorFromRgb(0xFFFF00);
constexpr Color kLime = ColorFromRgb(0x00FF00);
constexpr Color kAqua = ColorFromRgb(0x00FFFF);
constexpr Color kCream = ColorFromRgb(0xFFFBF0);
constexpr Color kSilver = ColorFromRgb(0xC0C0C0);
constexpr Color kRed = ColorFromRgb(0xFF0000);

constexpr std::array<Color, kCurveCount> kDefaults{
    kFuchsia, kYellow, kLime, kAqua,       // impedances
    kLime, kCream, kSilver,                // transmissions
    kFuchsia, kLime, kRed, kAqua, kYellow  // outputs
};

}  // namespace

void SetDefaultColors(TraceColors& colors) { colors.slot = kDefaults; }

TraceColors DefaultTraceColors() {
    TraceColors c;
    SetDefaultColors(c);
    return c;
}

}  // namespace korvanel
