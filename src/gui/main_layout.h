#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "core/form/main/parameter_form.h"
#include "core/model/parameter_set.h"

// Where every control of the main window sits, in pixels: group boxes within
// the window, their contents within the group's client area.
namespace korvanel::gui {

struct Rect {
    int left, top, width, height;
};

struct GroupLayout {
    std::string_view caption;
    Rect rect;
};

enum class GroupId { Speaker, Compensator, LowUp, Zobel, Frequencies, ShowImpedances, ShowTransmissions, ShowOutputs, None };

struct LabelLayout {
    GroupId group;
    std::string_view text;
    int left, top;
};

struct InputLayout {
    InputField field;
    GroupId group;
    Rect rect;
};

struct DerivedLayout {
    DerivedField field;
    GroupId group;
    Rect rect;
};

struct CheckLayout {
    std::string_view control;  // "CbxShowZspkr"
    std::string_view caption;
    GroupId group;
    int top;
    int slot;  // curve slot 0..11, or -1 for a network switch
};

const std::array<GroupLayout, 8>& Groups();
const std::vector<LabelLayout>& Labels();
const std::vector<InputLayout>& InputLayouts();
const std::vector<DerivedLayout>& DerivedLayouts();
const std::vector<CheckLayout>& CheckLayouts();
inline constexpr std::array<int, 8> kRadioTops{1, 16, 32, 48, 64, 80, 96, 112};

}  // namespace korvanel::gui
