#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

// How far each of a design's 24 values may stray from its nominal, in per
// cent: set by class, with a value of its own for any single value.
namespace korvanel {

// Lzo1, the one inductor, counts with the capacitors: a wound part's spread
// is of the order of a capacitor's, not a resistor's.
enum class ToleranceClass { Resistor, Capacitor, Driver, Box };
inline constexpr std::size_t kToleranceClassCount = 4;

ToleranceClass ClassOf(InputField f);
// "R", "C", "driver", "box".
std::string_view ClassName(ToleranceClass c);
bool FindToleranceClass(std::string_view name, ToleranceClass& out);

// Whether a value takes part in a sweep with these switches (a network's
// values only while it is switched in).
bool InUse(InputField f, const SweepSettings& settings);

class ToleranceTable {
public:
    // Resistors 1 %, capacitors (and Lzo1) 5 %, driver and box 0.
    ToleranceTable();

    void SetClass(ToleranceClass c, double percent) { class_[static_cast<std::size_t>(c)] = percent; }
    void SetValue(InputField f, double percent) { override_[static_cast<std::size_t>(f)] = percent; }
    // Typical production spreads of a driver: Cms and Rms 15 %, Re, Bl and Mms 5 %.
    void UseDriverSpreads();

    double Percent(InputField f) const;
    // Whether any of the 24 values has a tolerance.
    bool Any() const;

private:
    std::array<double, kToleranceClassCount> class_{};
    std::array<std::optional<double>, kInputFieldCount> override_{};
};

}  // namespace korvanel
