#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// The values the simulation is computed from, in SI units, with the derived
// elements that the field handling keeps in step with them.
namespace korvanel {

enum class InputField {
    Sd, Bl, Re, Le, Cms, Mms, Rms, Vbx, Rbx,
    Rco1, Rco2, Cco1, Rgy1, Rgy2, Cgy,
    Rlu1, Rlu2, Rlu3, Clu1,
    Rzo1, Lzo1, Czo1, Rzo2, Czo2,
    InputLevel,
};
inline constexpr std::size_t kInputFieldCount = 25;

struct ParameterSet {
    // Inputs.
    double Sd = 0, Bl = 0, Re = 0, Le = 0, Cms = 0, Mms = 0, Rms = 0, Vbx = 0, Rbx = 0;
    double Rco1 = 0, Rco2 = 0, Cco1 = 0, Rgy1 = 0, Rgy2 = 0, Cgy = 0;
    double Rlu1 = 0, Rlu2 = 0, Rlu3 = 0, Clu1 = 0;
    double Rzo1 = 0, Lzo1 = 0, Czo1 = 0, Rzo2 = 0, Czo2 = 0;
    double InputLevel = 0;
    // Derived elements the sweep uses.
    double Lcms = 0, Cmms = 0, Rrms = 0, Cbx = 0, Lcbx = 0, Rrbx = 0, Lgy = 0, DipFreq = 0;

    double& Input(InputField f);
    double Input(InputField f) const;
};

// How a field's display unit turns into the stored SI value: a true division
// or multiplication by the factor, never a multiplication by its reciprocal.
struct UnitConversion {
    bool divide;
    double factor;
    double ToStored(double shown) const { return divide ? shown / factor : shown * factor; }
    double ToShown(double stored) const { return divide ? stored * factor : stored / factor; }
};

struct InputFieldInfo {
    InputField id;
    std::string_view name;          // value name, e.g. "Sd"
    std::string_view control;       // "TbxSd"
    std::string_view label;         // caption beside the field
    std::string_view unit;          // unit label
    std::string_view hint;          // tooltip; empty for none
    std::string_view default_text;  // written by "Deflt. Values"
    UnitConversion conversion;
};

// In the order in which the defaults are written.
const std::array<InputFieldInfo, kInputFieldCount>& InputFields();
const InputFieldInfo& Info(InputField f);
// Looks a field up by its value name; false when there is none.
bool FindInputField(std::string_view name, InputField& out);

// The 24 values of a parameter file, in line order (the input level is not saved).
inline constexpr std::size_t kFileValueCount = 24;
const std::array<InputField, kFileValueCount>& FileLineOrder();

}  // namespace korvanel
