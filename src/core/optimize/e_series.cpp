#include "core/optimize/e_series.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace korvanel {

namespace {

// The values of one decade as whole numbers (two digits for E12 and E24,
// three for E48 and E96): a value is such a number times a power of ten,
// which gives the same double as the value written out ("4.7e-06").
constexpr std::array<int, 12> kE12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int, 24> kE24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                   33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::array<int, 48> kE48{100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                   178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                   316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                   562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr std::array<int, 96> kE96{100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130,
                                   133, 137, 140, 143, 147, 150, 154, 158, 162, 165, 169, 174,
                                   178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
                                   237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                                   316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
                                   422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
                                   562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                                   750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

std::span<const int> Decade(ESeries s) {
    switch (s) {
        case ESeries::E12: return kE12;
        case ESeries::E24: return kE24;
        case ESeries::E48: return kE48;
        case ESeries::E96: return kE96;
        case ESeries::Exact: break;
    }
    return {};
}

// 10^e exactly for the exponents a component value can have.
double PowerOfTen(int e) {
    double p = 1.0;
    for (int k = 0; k < (e < 0 ? -e : e); ++k) p *= 10.0;
    return p;
}

// Entry `index` of the decade of exponent `exponent`; the index may leave
// [0, size) and then moves into the neighbouring decades.
double SeriesValue(std::span<const int> decade, long exponent, long index) {
    const long n = static_cast<long>(decade.size());
    long shift = index >= 0 ? index / n : -((-index + n - 1) / n);
    index -= shift * n;
    exponent += shift;
    // The entries carry 1 (E12, E24) or 2 (E48, E96) digits beyond the first.
    const int e = static_cast<int>(exponent) - (decade[0] >= 100 ? 2 : 1);
    const double n_value = decade[static_cast<std::size_t>(index)];
    return e >= 0 ? n_value * PowerOfTen(e) : n_value / PowerOfTen(-e);
}

struct Position {
    long exponent = 0;
    long index = 0;
};

// The entry nearest v in log, searched in v's decade and both beside it.
Position Nearest(std::span<const int> decade, double v) {
    const long e0 = static_cast<long>(std::floor(std::log10(v)));
    const long n = static_cast<long>(decade.size());
    Position best{e0, 0};
    double best_distance = INFINITY;
    for (long i = -n; i < 2 * n; ++i) {
        const double distance = std::fabs(std::log(SeriesValue(decade, e0, i) / v));
        if (distance < best_distance) {
            best_distance = distance;
            best = {e0, i};
        }
    }
    return best;
}

bool Usable(double v) { return std::isfinite(v) && v > 0; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool FindSeries(std::string_view name, ESeries& out) {
    static constexpr std::array<std::pair<std::string_view, ESeries>, 5> kNames{{
        {"exact", ESeries::Exact}, {"e12", ESeries::E12}, {"e24", ESeries::E24},
        {"e48", ESeries::E48}, {"e96", ESeries::E96},
    }};
    for (const auto& [candidate, series] : kNames) {
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size(); ++k) same = same && Lower(name[k]) == candidate[k];
        if (same) {
            out = series;
            return true;
        }
    }
    return false;
}

double RoundToSeries(double v, ESeries s) {
    if (s == ESeries::Exact || !Usable(v)) return v;
    const auto decade = Decade(s);
    const Position p = Nearest(decade, v);
    return SeriesValue(decade, p.exponent, p.index);
}

double SeriesNeighbour(double v, ESeries s, int steps) {
    if (s == ESeries::Exact || !Usable(v)) return v;
    const auto decade = Decade(s);
    const Position p = Nearest(decade, v);
    return SeriesValue(decade, p.exponent, p.index + steps);
}

double SeriesAtOrAbove(double v, ESeries s) {
    const double nearest = RoundToSeries(v, s);
    return nearest < v ? SeriesNeighbour(nearest, s, 1) : nearest;
}

double SeriesAtOrBelow(double v, ESeries s) {
    const double nearest = RoundToSeries(v, s);
    return nearest > v ? SeriesNeighbour(nearest, s, -1) : nearest;
}

std::string_view SeriesName(ESeries s) {
    switch (s) {
        case ESeries::E12: return "E12";
        case ESeries::E24: return "E24";
        case ESeries::E48: return "E48";
        case ESeries::E96: return "E96";
        case ESeries::Exact: break;
    }
    return "exact";
}

}  // namespace korvanel
