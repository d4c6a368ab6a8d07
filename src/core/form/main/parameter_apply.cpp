#include "core/form/main/parameter_apply.h"

#include "core/text/number_text.h"

namespace korvanel {

void ApplyParameterValues(ParameterForm& form, InputFieldsView& fields, const ParameterValues& values) {
    const auto& order = FileLineOrder();
    for (std::size_t i = 0; i < kFileValueCount; ++i) {
        fields.WriteText(order[i], FormatShortest(Info(order[i]).conversion.ToShown(values[i])));
    }
    // The handlers stored what the texts parse to, which for a value of more
    // than ten significant digits, or one that the unit factor does not
    // carry back exactly, is not the file's value.
    ParameterSet& params = form.MutableParams();
    for (std::size_t i = 0; i < kFileValueCount; ++i) params.Input(order[i]) = values[i];
    if (params.Bl == 0) params.Bl = 1;
    form.RecomputeAll();
}

bool OpenParameterFile(const std::string& path, ParameterForm& form, InputFieldsView& fields, Limits& limits,
                       DesignSwitches& switches, FileError& err) {
    ParameterFileContents contents;
    if (!LoadParameterFile(path, contents, err)) return false;
    ApplyParameterValues(form, fields, contents.values);
    if (contents.has_limits) limits = contents.limits;
    if (contents.has_switches) switches = contents.switches;
    return true;
}

bool OpenParameterFile(const std::string& path, ParameterForm& form, InputFieldsView& fields, Limits& limits,
                       FileError& err) {
    DesignSwitches ignored;
    return OpenParameterFile(path, form, fields, limits, ignored, err);
}

bool OpenParameterFile(const std::string& path, ParameterForm& form, InputFieldsView& fields, FileError& err) {
    Limits ignored;
    return OpenParameterFile(path, form, fields, ignored, err);
}

}  // namespace korvanel
