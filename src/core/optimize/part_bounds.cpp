/*
 * Keeps one value range for resistors and one for capacitors, and answers three questions about
 * them: whether typed limits are usable, whether a range holds a value of the chosen series, and
 * whether a value has come to rest against a limit. The text reader and the check of a whole
 * request share RangeProblem, so both refuse the same ranges in the same words.
 */
#include "core/optimize/part_bounds.h"

#include <cmath>
#include <tuple>

#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

// The result is a view into the caller's text and lives no longer than it; text of blanks alone
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* UnitOf(char kind) { return kind == 'C' ? "F" : "Ohm"; }

std::string RangeProblem(char kind, double low, double high) {
    const std::string name(1, kind);
    if (!(std::isfinite(low) && std::isfinite(high) && low > 0 && high > 0)) {
        return "the " + name + " bounds take two numbers above 0 in " + UnitOf(kind);
    }
    if (!(low < high)) {
        return "the " + name + " bounds are empty or inverted: " + FormatSignificant(low, 9) + " is not below " +
               FormatSignificant(high, 9) + " " + UnitOf(kind);
    }
    return "";
}

// The smallest series value not below low decides: for E24 and 1010 to 1090 Ohm that is 1100,
// above high, so the range holds none.
std::string SeriesProblem(char kind, double low, double high, ESeries series) {
    if (series == ESeries::Exact || SeriesAtOrAbove(low, series) <= high) return "";
    return "no " + std::string(SeriesName(series)) + " value lies within the " + std::string(1, kind) + " bounds";
}

}  // namespace

bool IsCapacitor(InputField f) { return f == InputField::Cco1 || f == InputField::Cgy || f == InputField::Clu1; }

double LowBound(const PartBounds& b, InputField f) { return IsCapacitor(f) ? b.c_low : b.r_low; }

double HighBound(const PartBounds& b, InputField f) { return IsCapacitor(f) ? b.c_high : b.r_high; }

std::string ReadBoundRange(char kind, std::string_view low_text, std::string_view high_text, double& low,
                           double& high) {
    const std::string_view l = Trimmed(low_text), h = Trimmed(high_text);
    // When the low text fails, the high text is not parsed. Both outputs are already written when
    // RangeProblem refuses them, so the message must be looked at before they are used.
    if (!ParsePositiveNumber(l, low) || !ParsePositiveNumber(h, high)) {
        return "the " + std::string(1, kind) + " bounds take two numbers above 0 in " + UnitOf(kind) + ", got '" +
               std::string(l) + "' and '" + std::string(h) + "'";
    }
    return RangeProblem(kind, low, high);
}

std::string BoundsProblem(const PartBounds& b, ESeries series) {
    for (const auto& [kind, low, high] : {std::tuple{'R', b.r_low, b.r_high}, std::tuple{'C', b.c_low, b.c_high}}) {
        if (auto problem = RangeProblem(kind, low, high); !problem.empty()) return problem;
        if (auto problem = SeriesProblem(kind, low, high, series); !problem.empty()) return problem;
    }
    return "";
}

// Low is tested first, so a range with a single series value reports Low for it.
BoundSide SideOf(double v, double low, double high, ESeries series) {
    if (series == ESeries::Exact) {
        if (v <= low * 1.001) return BoundSide::Low;
        if (v >= high / 1.001) return BoundSide::High;
        return BoundSide::Inside;
    }
    // The limit need not be a series value: with low at 105 and E24, a part of 110 counts as held,
    // since the next step down, 100, is out of range.
    if (v <= SeriesAtOrAbove(low, series)) return BoundSide::Low;
    if (v >= SeriesAtOrBelow(high, series)) return BoundSide::High;
    return BoundSide::Inside;
}

}  // namespace korvanel
