/*
 * Ties each input field to its display data, its unit conversion and its member in the parameter
 * set. The field's enum value is the common key: it indexes both the descriptor table and the
 * table of member pointers, so a caller can take a descriptor, convert the shown number and store
 * it through Input without naming the member. A separate list gives the order of values in a
 * parameter file. The tables are constant, and the accessors hand out references to them.
 */
#include "core/model/parameter_set.h"

namespace korvanel {

namespace {

using F = InputField;
// A factor of 1 leaves the number unchanged in both directions.
constexpr UnitConversion kSame{false, 1.0};
// Shown values are divided to store them and multiplied to show them: an Le of 0.83 mH is stored
// as 0.83 / 1000 = 0.00083 H.
constexpr UnitConversion Div(double f) { return {true, f}; }
// The opposite case, for units larger than the stored one: an Rco1 of 3.9 kOhm is stored as 3900
// Ohm.
constexpr UnitConversion Mul(double f) { return {false, f}; }

// Rows follow the InputField order, which Info relies on. The default texts are in display units,
// so they need the row's conversion before they are stored.
const std::array<InputFieldInfo, kInputFieldCount> kFields{{
    {F::Sd, "Sd", "TbxSd", "Sd", "cm2", "Enter Area of Diaphragm in cm2", "466", Div(10000)},
    {F::Bl, "Bl", "TbxBl", "Bl", "N/A", "Enter Force Factor in N/A or T m", "10.5", kSame},
    {F::Re, "Re", "TbxRe", "Re", "Ohm", "Enter Resistance of voice coil in Ohm", "2.6", kSame},
    {F::Le, "Le", "TbxLe", "Le", "mH", "Enter Inductance of voice coil in mH", "0.83", Div(1000)},
    {F::Cms, "Cms", "TbxCms", "Cms", "mm/N", "Enter Compliance of membrane in mm/N", "0.65", Div(1000)},
    {F::Mms, "Mms", "TbxMms", "Mms", "g", "Enter Total Mass of membrane in gram", "135", Div(1000)},
    {F::Rms, "Rms", "TbxRms", "Rms", "kg/s", "Enter Mechanical resistance of membrane in kg/s (cannot be zero)", "2.88", kSame},
    {F::Vbx, "Vbx", "TbxVbx", "Vol", "dm3", "Enter Volume of closed box in dm3 or liters", "41", Div(1000)},
    {F::Rbx, "Rbx", "TbxRbx", "Rbx", "kg/s", "Enter damping of box in kg/s (cannot be zero)", "0.011", kSame},
    {F::Rco1, "Rco1", "TbxRco1", "Rco1", "kOhm", "Enter Rco1 in kOhm", "3.9", Mul(1000)},
    {F::Rco2, "Rco2", "TbxRco2", "Rco2", "kOhm", "Enter Rco2 in kOhm", "10", Mul(1000)},
    {F::Cco1, "Cco1", "TbxCco1", "Cco1", "uF", "Enter Cco1 in uF", "1.2", Div(1000000)},
    {F::Rgy1, "Rgy1", "TbxRgy1", "Rgy1", "kOhm", "Enter Rgy1 in kOhm", "0.27", Mul(1000)},
    {F::Rgy2, "Rgy2", "TbxRgy2", "Rgy2", "kOhm", "Enter Rgy2 in kOhm", "100", Mul(1000)},
    {F::Cgy, "Cgy", "TbxCgy", "Cgy", "nF", "", "470", Div(1000000000)},
    {F::Rlu1, "Rlu1", "TbxRlu1", "Rlu1", "kOhm", "Enter Rlu1 in kOhm", "10", Mul(1000)},
    {F::Rlu2, "Rlu2", "TbxRlu2", "Rlu2", "kOhm", "Enter Rlu2 in kOhm", "10", Mul(1000)},
    {F::Rlu3, "Rlu3", "TbxRlu3", "Rlu3", "kOhm", "Enter Rlu3 in kOhm", "100", Mul(1000)},
    {F::Clu1, "Clu1", "TbxClu1", "Clu1", "nF", "Enter Clu in nF", "330", Div(1000000000)},
    {F::Rzo1, "Rzo1", "TbxRzo1", "Rzo1", "Ohm", "", "2.6", kSame},
    {F::Lzo1, "Lzo1", "TbxLzo1", "Lzo1", "mH", "Enter Lzo1 in mH", "12.3", Div(1000)},
    {F::Czo1, "Czo1", "TbxCzo1", "Czo1", "uF", "Enter Czo1 in uF", "1200", Div(1000000)},
    {F::Rzo2, "Rzo2", "TbxRzo2", "Rzo2", "Ohm", "Enter Rzo2 in Ohm", "2.6", kSame},
    {F::Czo2, "Czo2", "TbxCzo2", "Czo2", "uF", "EnterCzo2 in uF", "120", Div(1000000)},
    {F::InputLevel, "InputLevel", "TbxInputLevel", "Input Level", "V", "", "2.0", kSame},
}};

// The position here is the line in the file, so reordering entries would make existing files load
// into the wrong fields. InputLevel is left out.
const std::array<InputField, kFileValueCount> kFileOrder{{
    F::Sd, F::Bl, F::Re, F::Le, F::Cms, F::Mms, F::Rms, F::Vbx, F::Rbx,
    F::Rco1, F::Rco2, F::Cco1, F::Rgy1, F::Rgy2, F::Cgy,
    F::Rlu1, F::Rlu2, F::Rlu3, F::Clu1,
    F::Rzo1, F::Lzo1, F::Czo1, F::Rzo2, F::Czo2,
}};

using Member = double ParameterSet::*;
// Entries must match the InputField order one for one. The members all have type double, so a
// swapped pair would still compile and silently exchange two values.
const std::array<Member, kInputFieldCount> kMembers{{
    &ParameterSet::Sd, &ParameterSet::Bl, &ParameterSet::Re, &ParameterSet::Le,
    &ParameterSet::Cms, &ParameterSet::Mms, &ParameterSet::Rms, &ParameterSet::Vbx,
    &ParameterSet::Rbx, &ParameterSet::Rco1, &ParameterSet::Rco2, &ParameterSet::Cco1,
    &ParameterSet::Rgy1, &ParameterSet::Rgy2, &ParameterSet::Cgy, &ParameterSet::Rlu1,
    &ParameterSet::Rlu2, &ParameterSet::Rlu3, &ParameterSet::Clu1, &ParameterSet::Rzo1,
    &ParameterSet::Lzo1, &ParameterSet::Czo1, &ParameterSet::Rzo2, &ParameterSet::Czo2,
    &ParameterSet::InputLevel,
}};

}  // namespace

// The enum value picks a member pointer, which is applied to this object; writing through the
// reference changes the input alone and recomputes no derived element.
double& ParameterSet::Input(InputField f) { return this->*kMembers[static_cast<std::size_t>(f)]; }
double ParameterSet::Input(InputField f) const { return this->*kMembers[static_cast<std::size_t>(f)]; }

const std::array<InputFieldInfo, kInputFieldCount>& InputFields() { return kFields; }
const InputFieldInfo& Info(InputField f) { return kFields[static_cast<std::size_t>(f)]; }

// Matches the value name, not the label: the box volume is found as Vbx, not Vol. Without a match,
// out keeps its old value.
bool FindInputField(std::string_view name, InputField& out) {
    for (const auto& info : kFields) {
        if (info.name == name) {
            out = info.id;
            return true;
        }
    }
    return false;
}

const std::array<InputField, kFileValueCount>& FileLineOrder() { return kFileOrder; }

}  // namespace korvanel
