#include "core/form/graph/graph_form.h"
#include "core/netlist/netlist_file.h"
#include "core/text/display_text.h"

namespace korvanel {

void GraphForm::ExportNetlist() {
    if (!have_request_ || design_ == nullptr) return;
    std::string path;
    if (!view_.ChooseNetlistFile(path)) return;
    NetlistKind kind{};
    if (!NetlistKindOf(path, kind)) {
        view_.ShowError("Cannot export to " + DisplayText(path) +
                        ": the name must end in .cir (an ngspice deck) or .lib (the subcircuits alone).");
        return;
    }
    // The values, switches and range as the main window holds them, under
    // the name the plot's title gives the design.
    const NetlistDesign design{design_->Design(), design_->Settings(), request_.design_name};
    std::string error;
    if (!SaveNetlist(path, kind, design, error)) view_.ShowError(error);
}

}  // namespace korvanel
