#pragma once
#include <array>
#include <string>

#include "core/form/main/parameter_form.h"

namespace korvanel {

// Input fields held in memory, with the toolkit's semantics: a write of a
// different text runs the change handling at once, an equal text runs
// nothing. Serves the command-line program and the tests.
class MemoryInputFields final : public InputFieldsView {
public:
    explicit MemoryInputFields(ParameterForm& form);
    void WriteText(InputField f, const std::string& text) override;
    std::string Text(InputField f) const override { return texts_[static_cast<std::size_t>(f)]; }
    int handler_runs() const { return handler_runs_; }

private:
    ParameterForm& form_;
    std::array<std::string, kInputFieldCount> texts_;
    int handler_runs_ = 0;
};

// Layout text of an input field before the defaults replace it.
std::string PlaceholderText(InputField f);

}  // namespace korvanel
