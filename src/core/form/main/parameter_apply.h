#pragma once
#include <string>

#include "core/files/file_error.h"
#include "core/files/parameter_file.h"
#include "core/form/main/parameter_form.h"

// Bringing the values of a parameter file into the form so that the design
// is exactly the one saved: the fields show each value, and the parameter
// set and every derived value come from the file's full-precision values,
// not from the texts the fields show.
namespace korvanel {

// Writes each of the 24 fields' text, the shortest text of its value in
// display units (non-finite values as "+Inf", "-Inf", "Nan"), through the
// view, so each changed field's handling runs as typing would; then stores
// exactly the file's values and recomputes every derived value from them.
// A Bl of 0 is stored as 1, as the field's own handling stores a typed 0.
// The input level is not part of a file and stays as it is.
void ApplyParameterValues(ParameterForm& form, InputFieldsView& fields, const ParameterValues& values);

// Loads the file and applies it; a file with the limits section replaces
// all of `limits`, one without leaves them as they are, and so for the
// switches section and `switches`. All or nothing: on failure the form, the
// fields, the limits and the switches are untouched and `err` says why.
bool OpenParameterFile(const std::string& path, ParameterForm& form, InputFieldsView& fields, Limits& limits,
                       DesignSwitches& switches, FileError& err);
bool OpenParameterFile(const std::string& path, ParameterForm& form, InputFieldsView& fields, Limits& limits,
                       FileError& err);
// The same for a caller that keeps no limits.
bool OpenParameterFile(const std::string& path, ParameterForm& form, InputFieldsView& fields, FileError& err);

}  // namespace korvanel
