#pragma once
#include <cstddef>

// The passes of the tolerance statistics over a whole column of samples:
// its extremes, and how many values lie below or at given values. They take
// most of the statistics' time, so each comes in the widest vectors the
// processor has (SSE2, AVX2 or AVX-512), chosen once when a ColumnScan is
// made. Counts and extremes are exact, so every width gives the same result.
namespace korvanel {

struct ColumnScan {
    // The least and the greatest of cell[0 .. n); false where the column
    // holds a zero or a NaN, which leaves both undefined. n >= 1.
    bool (*extremes)(const double* cell, std::size_t n, double& lowest, double& highest);
    // below[c]: the values below lows[c]; up_to[c]: those at or below
    // highs[c]; for three and for six pairs (c < 3, c < 6).
    void (*count3)(const double* cell, std::size_t n, const double* lows, const double* highs, std::size_t* below,
                   std::size_t* up_to);
    void (*count6)(const double* cell, std::size_t n, const double* lows, const double* highs, std::size_t* below,
                   std::size_t* up_to);
};

// The widest scan this processor runs.
ColumnScan WidestColumnScan();
// The SSE2 scan every x86-64 processor runs, for comparing the others with.
ColumnScan BaselineColumnScan();

}  // namespace korvanel
