#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/files/parameter_file.h"
#include "core/form/main/disk_parameter_files.h"
#include "../main_form_fakes.h"
#include "support/temp_dir.h"

// The network switches and the range go with the design: "Save As" writes
// them, "Open..." and a file named at start set them through the window's
// own boxes and buttons, and a file without them leaves the window's.
namespace korvanel {
namespace {

using testing::Fixture;

// Sets the switches and range as a user's clicks do.
void ClickSwitches(testing::FakeView& view, const DesignSwitches& s) {
    view.SetNetworkSwitches(s.compensator, s.low_up);
    view.SetZobelSwitch(s.zobel);
    view.SetRange(s.range);
}

bool SameCurveBits(const CurveStore& a, const CurveStore& b) {
    return std::memcmp(a.amplitude.data(), b.amplitude.data(), sizeof a.amplitude) == 0 &&
           std::memcmp(a.phase.data(), b.phase.data(), sizeof a.phase) == 0 && a.sweep_freq == b.sweep_freq;
}

TEST_F(Fixture, SwitchesSavedAndOpenedWithTheDesign) {
    StartUp();
    const DesignSwitches saved{false, true, true, 4};
    ClickSwitches(view, saved);
    view.save_answer = "/data/switched.param";
    form.ButtSaveAsClick();
    ASSERT_TRUE(files.disk["/data/switched.param"].has_switches);
    EXPECT_EQ(files.disk["/data/switched.param"].switches, saved);

    ParameterFileContents foreign = files.disk["/data/switched.param"];
    foreign.has_switches = false;
    foreign.switches = DesignSwitches{true, true, true, 0};  // not there: never applied
    files.disk["/data/foreign.param"] = foreign;
    const DesignSwitches other{true, false, false, 0};
    const struct {
        const char* path;
        DesignSwitches before, after;
    } cases[] = {
        {"/data/switched.param", other, saved},
        {"/data/foreign.param", other, other},
        {"/data/missing.param", other, other},  // refused: nothing changes
    };
    for (const auto& c : cases) {
        ClickSwitches(view, c.before);
        view.open_answer = c.path;
        form.ButtOpenClick();
        EXPECT_EQ(form.Switches(), c.after) << c.path;
        // What the graph shows was computed with them.
        EXPECT_EQ(graph.plots.back().settings.use_zobel, c.after.zobel) << c.path;
        EXPECT_EQ(graph.plots.back().freq_low, kRanges[c.after.range].freq_low) << c.path;
        EXPECT_EQ(graph.plots.back().decades, kRanges[c.after.range].decade_count) << c.path;
    }
    EXPECT_EQ(view.errors.size(), 1u);
}

// A file named at start sets them before the start-up ticks, which then
// draw the file's range.
TEST_F(Fixture, SwitchesOfAFileOpenedAtStart) {
    ParameterFileContents file;
    file.values = FileValues(form.Design());
    file.has_switches = true;
    file.switches = DesignSwitches{true, true, false, 6};
    files.disk["/data/start.param"] = file;
    form.OpenAtStart("/data/start.param");
    StartUp();
    EXPECT_EQ(form.Switches(), file.switches);
    EXPECT_EQ(graph.plots.back().freq_low, 100);
    EXPECT_EQ(graph.plots.back().decades, 2);
    EXPECT_TRUE(graph.plots.back().settings.use_compensator && graph.plots.back().settings.use_low_up);
}

// On disk: the design saved by one window and opened by another sweeps to
// the same curves, bit for bit, with the same switches and range.
TEST(MainFormSwitchesTest, SweepAfterSaveAndOpenOnDiskIsTheSame) {
    testing::TempDir dir;
    const std::string path = dir / "round.param";
    DiskParameterFiles disk;
    testing::FakeView view_a, view_b;
    testing::FakeGraph graph_a, graph_b;
    MainForm a(view_a, graph_a, disk), b(view_b, graph_b, disk);
    view_a.form = &a;
    view_b.form = &b;
    a.FormCreate();
    b.FormCreate();
    view_a.Type(InputField::Rbx, "0.013");
    ClickSwitches(view_a, DesignSwitches{true, true, true, 3});
    a.ButtReCalculateClick();
    view_a.save_answer = view_b.open_answer = path;
    a.ButtSaveAsClick();
    b.ButtOpenClick();
    ASSERT_TRUE(view_a.errors.empty() && view_b.errors.empty());
    EXPECT_EQ(b.Switches(), a.Switches());
    EXPECT_TRUE(SameCurveBits(b.Curves(), a.Curves()));

    // A broken section on disk is refused with its file and line; nothing changes.
    testing::WriteBytes(path, testing::ReadBytes(path).substr(0, 600) + "[switches]\nRange=2-20\n");
    ClickSwitches(view_b, DesignSwitches{});
    b.ButtOpenClick();
    ASSERT_EQ(view_b.errors.size(), 1u);
    EXPECT_NE(view_b.errors[0].find(path + ", line 26): Range: '2-20' is not a range"), std::string::npos)
        << view_b.errors[0];
    EXPECT_EQ(b.Switches(), DesignSwitches{});
}

}  // namespace
}  // namespace korvanel
