#pragma once
#include <array>
#include <string>

#include "core/form/common/design_editor.h"
#include "core/model/limits.h"

// What the "Limits" dialog does: five fields for the design's limits, in the
// units of the limits' table, and beside the amplifier's clip voltage the
// sine power it gives into a load the user types, since amplifiers are sold
// in watts into ohms. An empty field or 0 clears a limit; anything else must
// be a positive number. "OK" changes the design's limits all at once or not
// at all.
namespace korvanel {

class LimitsForm {
public:
    explicit LimitsForm(DesignEditor& design);

    // The field's text as the dialog opens: the limit's shortest text, "" when not set.
    const std::string& Text(Limit l) const { return texts_[static_cast<std::size_t>(l)]; }
    void SetText(Limit l, const std::string& text) { texts_[static_cast<std::size_t>(l)] = text; }
    // The load for the power figure, in ohms; "8" as the dialog opens.
    const std::string& LoadText() const { return load_; }
    void SetLoadText(const std::string& text) { load_ = text; }

    // "= 100 W into 8 Ohm" (Vamp^2 / 2R, sine), or "" while either field
    // does not hold a positive number.
    std::string PowerText() const;

    // Reads every field; on success hands the limits to the design (which
    // recalculates and redraws) and returns true. Otherwise `error` names the
    // first field that is not a positive number and nothing changes.
    bool Apply(std::string& error);

private:
    DesignEditor& design_;
    std::array<std::string, kLimitCount> texts_;
    std::string load_ = "8";
};

}  // namespace korvanel
