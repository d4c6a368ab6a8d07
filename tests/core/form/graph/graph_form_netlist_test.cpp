/*
 * Exports the design as netlist files and compares them byte for byte with the text the netlist
 * functions give for the same design. The fixture sets up a complete design from the fields'
 * default texts, and the tests then vary the file name or one value to reach each refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/derived_elements.h"
#include "core/netlist/spice_deck.h"
#include "../graph_fixture.h"
#include "../recording_design.h"

namespace korvanel::testing {
namespace {

// "Export Netlist...": the design the main window holds, with its switches
// and range, under the name the plot gives it; the extension picks the file.
struct GraphFormNetlistTest : GraphFixture {
    RecordingDesign design;
    TempDir dir;
    void SetUp() override {
        // Each default text is parsed and converted to its stored unit. RefreshDerived has to come
        // after the loop, since it works from these inputs.
        for (const InputFieldInfo& info : InputFields()) {
            design.design.Input(info.id) = info.conversion.ToStored(ParseEditValue(info.default_text));
        }
        RefreshDerived(design.design);
        design.settings = SettingsForRange(3, true, false, true);
        Create();
        form->SetDesignEditor(&design);
    }
    NetlistDesign Expected() const { return {design.design, design.settings, "Defaults"}; }
};

TEST_F(GraphFormNetlistTest, WritesTheDeckOrTheLibraryByTheExtension) {
    Plot(true);
    view.file_answer = dir / "box.cir";
    form->ExportNetlist();
    // The upper-case extension must pick the library just as ".lib" would. The deck above also
    // names its data file after itself: box.cir gives box.data.
    view.file_answer = dir / "blocks.LIB";
    form->ExportNetlist();
    EXPECT_EQ(view.errors, std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(dir / "box.cir"), SpiceDeckText(Expected(), "box.data"));
    EXPECT_EQ(ReadBytes(dir / "blocks.LIB"), SubcircuitLibraryText(Expected()));
}

TEST_F(GraphFormNetlistTest, NothingWrittenOnCancelOrError) {
    form->ExportNetlist();  // no curves yet: the command is greyed, and does nothing
    EXPECT_EQ(view.netlist_dialogs, 0);
    Plot(true);
    view.file_answer = "";
    form->ExportNetlist();
    EXPECT_EQ(view.errors, std::vector<std::string>{});
    view.file_answer = dir / "box.txt";
    form->ExportNetlist();
    view.file_answer = dir / "my box.cir";
    form->ExportNetlist();
    design.design.Cco1 = 0;
    view.file_answer = dir / "box.cir";
    form->ExportNetlist();
    // The cancelled dialog, box.txt, my box.cir and box.cir with Cco1 at 0 make four. The call
    // before the plot opened none, and the cancel adds no error, so three errors follow.
    EXPECT_EQ(view.netlist_dialogs, 4);
    EXPECT_EQ(view.errors,
              (std::vector<std::string>{
                  "Cannot export to " + (dir / "box.txt") +
                      ": the name must end in .cir (an ngspice deck) or .lib (the subcircuits alone).",
                  "Cannot write " + (dir / "my box.cir") +
                      ": ngspice takes the name of the data file from the deck's, so the name may hold only "
                      "letters, digits, '.', '_', '+' and '-'.",
                  "Cannot write " + (dir / "box.cir") + ": Cco1 is 0, and a netlist needs every value above 0.",
              }));
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{});
    // Above 0 again, so that the missing directory is the one thing left to fail.
    design.design.Cco1 = 1.2e-6;
    view.file_answer = dir / "none/box.cir";
    form->ExportNetlist();
    EXPECT_EQ(view.errors.back(), "File not found (" + (dir / "none/box.cir") + ")");
}

}  // namespace
}  // namespace korvanel::testing
