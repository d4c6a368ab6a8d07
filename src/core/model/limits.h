#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// What the design may not exceed: the cone's linear excursion, the
// amplifier's voltage and current, the voice coil's thermal power and the
// clip level of the equaliser's stages. Each is optional; 0 means not set.
// Values are kept in the units the user types them in.
namespace korvanel {

enum class Limit { Xmax, Vamp, Iamp, Pe, Vline };
inline constexpr std::size_t kLimitCount = 5;

struct LimitInfo {
    Limit id;
    std::string_view name;     // "Xmax", as files and the command line name it
    std::string_view unit;     // "mm", "V", "A", "W"
    std::string_view meaning;  // one line for dialogs and help
};

// In the order of the dialog, the file section and the help.
const std::array<LimitInfo, kLimitCount>& LimitInfos();
const LimitInfo& Info(Limit l);
// Looks a limit up by its name (exact case); false when there is none.
bool FindLimit(std::string_view name, Limit& out);
// "Xmax, Vamp, Iamp, Pe, Vline", for messages that say which names there are.
std::string LimitNameList();

struct Limits {
    std::array<double, kLimitCount> value{};  // 0: not set

    double& operator[](Limit l) { return value[static_cast<std::size_t>(l)]; }
    double operator[](Limit l) const { return value[static_cast<std::size_t>(l)]; }
    // A limit counts when it is a positive finite number.
    bool IsSet(Limit l) const;
    bool AnySet() const;
    bool operator==(const Limits&) const = default;
};

}  // namespace korvanel
