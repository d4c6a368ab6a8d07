#pragma once
#include <string_view>

// The preferred-number series of resistors and capacitors (IEC 60063) that a
// computed value is rounded to, so that the design can be built from parts.
namespace korvanel {

enum class ESeries { Exact, E12, E24, E48, E96 };

bool FindSeries(std::string_view name, ESeries& out);  // "exact", "E12", "E24", "E48", "E96" (any case)
// The series value nearest v (nearest in log), across decades; v itself for Exact or v <= 0/non-finite.
double RoundToSeries(double v, ESeries s);
// The series value `steps` steps above (steps > 0) or below v, v being a series value.
double SeriesNeighbour(double v, ESeries s, int steps);
// The smallest series value >= v and the largest <= v (compared exactly, so the value lies on the
// right side of a bound it is taken from); v itself for Exact.
double SeriesAtOrAbove(double v, ESeries s);
double SeriesAtOrBelow(double v, ESeries s);
// "exact", "E12", "E24", "E48", "E96".
std::string_view SeriesName(ESeries s);

}  // namespace korvanel
