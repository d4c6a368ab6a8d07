#pragma once
#include "core/model/derived_elements.h"
#include "core/netlist/spice_deck.h"
#include "core/text/number_text.h"

namespace korvanel::testing {

// The design of the default field texts, with its derived elements.
inline NetlistDesign DefaultDesign() {
    NetlistDesign d;
    for (const InputFieldInfo& info : InputFields()) {
        d.params.Input(info.id) = info.conversion.ToStored(ParseEditValue(info.default_text));
    }
    RefreshDerived(d.params);
    d.design_name = "Defaults";
    return d;
}

}  // namespace korvanel::testing
