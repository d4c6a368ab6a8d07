/*
 * Holds each input field's text in an array and hands every differing write to the form, which
 * parses and recomputes before the write returns.
 */
#include "core/form/main/memory_fields.h"

namespace korvanel {

std::string PlaceholderText(InputField f) {
    return f == InputField::InputLevel ? std::string("Level") : std::string(Info(f).control);
}

MemoryInputFields::MemoryInputFields(ParameterForm& form) : form_(form) {
    for (const auto& info : InputFields()) texts_[static_cast<std::size_t>(info.id)] = PlaceholderText(info.id);
}

void MemoryInputFields::WriteText(InputField f, const std::string& text) {
    std::string& current = texts_[static_cast<std::size_t>(f)];
    if (current == text) return;
    // Stored before the form is told, so Text already returns the new text during the handling.
    current = text;
    ++handler_runs_;
    form_.FieldChanged(f, text);
}

}  // namespace korvanel
