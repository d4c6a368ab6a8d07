/*
 * Drives a GraphForm through a view that records its calls, and checks what the form asked for:
 * field texts, drawings, cursor descriptions, enabled commands, saved pictures and exported files.
 * Every test builds the form with Create before using it; Plot then hands over the curves together
 * with a redraw callback. Events go into the form and the results are read back from the view's
 * members. The redraw counter rises only inside that callback, so a Plot call made by a test
 * leaves it unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../graph_fixture.h"

namespace korvanel {
namespace {

using testing::FakeGraphView;
using testing::GraphFixture;
using testing::PlotX;

// One-digit values are padded to two characters, as in " 0" and " 4". The caption is still the one
// the view started with, so a title set during creation would show up here.
TEST_F(GraphFixture, CreationFillsTheFieldsAndDrawsNothing) {
    Create();
    EXPECT_EQ(view.texts[ScaleControl::AmplitudePerDiv], "10");
    EXPECT_EQ(view.texts[ScaleControl::AmplitudeOffset], " 0");
    EXPECT_EQ(view.texts[ScaleControl::NDivs], "10");
    EXPECT_EQ(view.texts[ScaleControl::PhasePerDiv], "45");
    EXPECT_EQ(view.texts[ScaleControl::PhaseOffset], " 4");
    EXPECT_EQ(view.drawings, 0);
    EXPECT_EQ(view.caption, "FrmLogGraph (design)");
    EXPECT_TRUE(form->GraphReady());
}

TEST_F(GraphFixture, ScaleChangesRedrawOnlyOnceADrawingExists) {
    Create();
    // The redraw callback reaches the form with the first Plot, so until then a change can do no
    // more than update its field.
    form->UpDownClick(ScaleControl::NDivs, 12);  // before the first plot: field only
    EXPECT_EQ(view.texts[ScaleControl::NDivs], "12");
    EXPECT_EQ(redraws, 0);
    Plot(true);
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... Defaults");
    EXPECT_EQ(view.width, 1000);
    EXPECT_EQ(view.drawings, 1);
    // The position selects a step and is not the value itself: position 0 turns the "45" filled in
    // at creation into " 5".
    form->UpDownClick(ScaleControl::PhasePerDiv, 0);
    EXPECT_EQ(view.texts[ScaleControl::PhasePerDiv], " 5");
    EXPECT_EQ(redraws, 1);
    form->CbxWhiteBkgdClick(true);
    EXPECT_EQ(redraws, 2);
    EXPECT_TRUE(form->Scales().WhiteBkgd());
}

TEST_F(GraphFixture, UndrawablePositionsFallBackToTheDefault) {
    // The third entry is the number of divisions. Its 0 must be replaced by 10 in the view's
    // position, the view's text and the form's own scales, so that the three agree.
    Create({2, 0, 0, 3, 4});  // a settings file with no divisions
    EXPECT_EQ(view.positions[ScaleControl::NDivs], 10);
    EXPECT_EQ(view.texts[ScaleControl::NDivs], "10");
    EXPECT_EQ(form->Scales().Positions()[2], 10);
    // No curve is marked as shown, so the lines found afterwards are what the form draws without
    // any curve.
    Plot(false);
    EXPECT_FALSE(view.canvas.Lines().empty());
}


TEST_F(GraphFixture, PointerAndKeysMoveTheCursorAndItsReadout) {
    Create();
    form->PointerMoved(PlotX(500), 300);  // nothing drawn yet: nothing to read
    EXPECT_TRUE(view.descriptions.empty());
    // Point 500 gets 5.0 + 500 / 100 = 10, the ohms looked for in the readout below.
    FillCurves();
    Plot(true);
    form->PointerMoved(PlotX(500), 300);
    ASSERT_EQ(view.descriptions.size(), 1u);
    EXPECT_EQ(form->Cursor().Index(), 500);
    // "f = ..." first, then the shown curves in drawing order.
    ASSERT_EQ(form->Readout().size(), 3u);
    EXPECT_EQ(view.descriptions.back(), ReadoutText(form->Readout()));
    // A search that starts and ends at position 0 matches only a prefix, so the frequency has to
    // come first.
    EXPECT_EQ(view.descriptions.back().rfind("f = 31.6", 0), 0u) << view.descriptions.back();
    EXPECT_NE(view.descriptions.back().find("Z Spkr in Air: 10 Ohm"), std::string::npos);
    form->PointerMoved(PlotX(500), 301);  // the same point: no change to show
    EXPECT_EQ(view.descriptions.size(), 1u);

    const struct {
        CursorKey key;
        int index;
    } moves[] = {
        {CursorKey::Right, 501}, {CursorKey::Left, 500},   {CursorKey::PageUp, 510}, {CursorKey::PageDown, 500},
        {CursorKey::End, 1000},  {CursorKey::Right, 1000}, {CursorKey::Home, 0},     {CursorKey::Left, 0},
    };
    // The rows build on each other from index 500, so their order matters. The page keys move ten
    // points. At 1000 and at 0 a further step stays put, yet the key still counts as handled.
    for (const auto& m : moves) {
        EXPECT_TRUE(form->KeyPressed(m.key));
        EXPECT_EQ(form->Cursor().Index(), m.index);
    }
    EXPECT_TRUE(form->KeyPressed(CursorKey::Escape));
    EXPECT_FALSE(form->Cursor().Shown());
    EXPECT_EQ(view.descriptions.back(), "");
    EXPECT_FALSE(form->KeyPressed(CursorKey::Escape));  // nothing to hide: the key is not ours
    EXPECT_TRUE(form->KeyPressed(CursorKey::Right));    // a move key shows it mid-sweep
    // The cursor last stood at 0 before it was hidden. It comes back at 500, not one step from its
    // old place.
    EXPECT_EQ(form->Cursor().Index(), 500);
    // Leaving the plot hides it; so does a pointer outside the plot area.
    form->PointerLeft();
    EXPECT_FALSE(form->Cursor().Shown());
    form->PointerMoved(PlotX(10), 300);
    // PlotX(0) equals kPlotLeft, so one pixel less is the nearest column outside the plot on the
    // left.
    form->PointerMoved(graph::kPlotLeft - 1, 300);
    EXPECT_FALSE(form->Cursor().Shown());
    // With the cursor hidden, the overlay must leave the canvas untouched and report an empty box.
    RecordingCanvas overlay;
    const CursorArea nothing = form->DrawCursorOverlay(overlay);
    EXPECT_TRUE(overlay.Calls().empty());
    EXPECT_EQ(nothing.box.width, 0);
}

TEST_F(GraphFixture, ARedrawRefreshesTheReadoutAndTheOverlayDrawsOverThePicture) {
    Create();
    FillCurves();
    Plot(true);
    form->PointerMoved(PlotX(150), 300);
    // A copy is kept, since the redraw adds to the vector and could move its strings.
    const std::string before = view.descriptions.back();
    // Point 150 held 5.0 + 1.5 = 6.5. The pointer does not move again, so the new value can reach
    // the readout only through the redraw.
    curves.Amp(Curve::Zspkr)[150] = 7.25;
    Plot(true);
    EXPECT_NE(view.descriptions.back(), before);
    EXPECT_NE(view.descriptions.back().find("Z Spkr in Air: 7.25 Ohm"), std::string::npos);
    // The cursor is drawn only by the overlay, never into the picture.
    RecordingCanvas overlay;
    const CursorArea area = form->DrawCursorOverlay(overlay);
    EXPECT_EQ(area.line.x, PlotX(150));
    EXPECT_GT(area.box.width, 0);
    ASSERT_FALSE(overlay.Lines().empty());
    EXPECT_EQ(overlay.Lines().front().color, kCursorLineColor);
    // A cursor line would be vertical, in the cursor's column and in its colour. A line has to
    // meet all of these to count, as curves and grid may meet some of them.
    for (const DrawnLine& l : view.canvas.Lines()) {
        EXPECT_FALSE(l.x1 == PlotX(150) && l.x2 == PlotX(150) && l.y1 != l.y2 && l.color == kCursorLineColor);
    }
}

TEST_F(GraphFixture, HeldReferenceIsDrawnUnderTheLiveCurvesUntilCleared) {
    Create();
    FillCurves();
    Plot(true);
    EXPECT_TRUE(view.commands.have_curves);
    EXPECT_FALSE(view.commands.have_reference);
    form->ClearReference();  // nothing held: no redraw
    EXPECT_EQ(redraws, 0);
    form->HoldAsReference();
    EXPECT_EQ(redraws, 1);
    ASSERT_NE(form->Reference(), nullptr);
    EXPECT_EQ(form->Reference()->name, "Defaults");
    EXPECT_TRUE(view.commands.have_reference);
    // A changed design: the held one stays as it was.
    curves.Amp(Curve::Zspkr).fill(20.0);
    // The live curve is now 20 at every point while the reference still starts at 5.0, so holding
    // must copy the values and not point at the store.
    Plot(true);
    EXPECT_EQ(form->Reference()->curves.Amp(Curve::Zspkr)[0], 5.0);
    const Color live = DefaultTraceColors().Of(Curve::Zspkr);
    // Held and live lines are told apart by colour alone, the held one being the live colour
    // blended toward the background.
    const Color held = BlendTowardBackground(live, false);
    const auto& lines = view.canvas.Lines();
    const auto first_held =
        std::find_if(lines.begin(), lines.end(), [&](const DrawnLine& l) { return l.color == held; });
    const auto first_live =
        std::find_if(lines.begin(), lines.end(), [&](const DrawnLine& l) { return l.color == live; });
    ASSERT_NE(first_held, lines.end());
    ASSERT_NE(first_live, lines.end());
    // Lines are recorded in drawing order, so the smaller index was drawn first and lies
    // underneath.
    EXPECT_LT(first_held - lines.begin(), first_live - lines.begin());
    // The readout names the reference after each shown curve.
    form->PointerMoved(PlotX(0), 300);
    EXPECT_NE(view.descriptions.back().find("Z Spkr in Air (ref): 5 Ohm"), std::string::npos)
        << view.descriptions.back();
    form->ClearReference();
    EXPECT_EQ(form->Reference(), nullptr);
    EXPECT_FALSE(view.commands.have_reference);
    EXPECT_TRUE(std::none_of(view.canvas.Lines().begin(), view.canvas.Lines().end(),
                             [&](const DrawnLine& l) { return l.color == held; }));
}

TEST_F(GraphFixture, SavePictureNamesTheFileAndDrawsWithoutTheCursor) {
    Create();
    FillCurves();
    Plot(true);
    form->PointerMoved(PlotX(300), 300);
    const struct {
        const char* answer;
        bool exists, replace;
        const char* written;  // "" when nothing is written
        PictureFormat format;
        int questions;
    } cases[] = {
        {"/d/graph", false, false, "/d/graph.png", PictureFormat::Png, 0},
        {"/d/graph.SVG", false, false, "/d/graph.SVG", PictureFormat::Svg, 0},
        {"/d/graph.png", true, false, "/d/graph.png", PictureFormat::Png, 0},  // the dialog asked already
        {"/d/graph", true, false, "", PictureFormat::Png, 1},                 // graph.png exists: asked, kept
        {"/d/graph", true, true, "/d/graph.png", PictureFormat::Png, 1},
        {"", false, false, "", PictureFormat::Png, 0},                        // cancelled
    };
    // The records and answers are set anew for each row, so the counts belong to one save. A path
    // without an ending gets .png added, and only then can the form need to ask about replacing a
    // file the dialog never saw.
    for (const auto& c : cases) {
        view.pictures.clear();
        view.replace_questions = 0;
        view.file_answer = c.answer;
        view.file_exists = c.exists;
        view.replace_answer = c.replace;
        form->SavePictureAs();
        EXPECT_EQ(view.replace_questions, c.questions) << c.answer;
        // Leaving the round here also keeps pictures[0] from being read when nothing was written.
        if (*c.written == '\0') {
            EXPECT_TRUE(view.pictures.empty()) << c.answer;
            continue;
        }
        ASSERT_EQ(view.pictures.size(), 1u) << c.answer;
        EXPECT_EQ(view.pictures[0].path, c.written);
        EXPECT_EQ(view.pictures[0].format, c.format);
        // The picture is the plot as drawn: same lines, no cursor.
        EXPECT_EQ(view.pictures[0].picture.Lines(), view.canvas.Lines()) << c.answer;
    }
    view.file_answer = "/d/x.png";
    view.write_error = "Access denied (/d/x.png)";
    form->SavePictureAs();
    EXPECT_EQ(view.errors, std::vector<std::string>{"Access denied (/d/x.png)"});
}

TEST_F(GraphFixture, ExportWritesTheShownCurvesAndRefusesWhatCannotBeWritten) {
    testing::TempDir dir;
    Create();
    FillCurves();
    Plot(false);
    // Only Spl shown.
    view.file_answer = dir / "spl.frd";
    form->ExportCurvesAs();
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(view.curves_offered, std::vector<std::string>{"Spl Spkr+box"});
    EXPECT_NE(testing::ReadBytes(dir / "spl.frd").find("Spl Spkr+box"), std::string::npos);
    // Both shown: the chosen one goes to .zma, all to .csv.
    Plot(true);
    // The choice is an index into the offered list, so 0 is Z Spkr in Air, and it has to be set
    // before the export runs.
    view.curve_answer = 0;
    view.file_answer = dir / "z.zma";
    form->ExportCurvesAs();
    EXPECT_EQ(view.curves_offered, (std::vector<std::string>{"Z Spkr in Air", "Spl Spkr+box"}));
    EXPECT_NE(testing::ReadBytes(dir / "z.zma").find("Z Spkr in Air"), std::string::npos);
    view.file_answer = dir / "both.csv";
    form->ExportCurvesAs();
    // The header has columns for both curves although one was chosen, so .csv takes no notice of
    // the choice.
    EXPECT_EQ(testing::ReadBytes(dir / "both.csv").rfind("f_Hz,Zspkr_Ohm,Zspkr_deg,Spl_dB,Spl_deg\n", 0), 0u);
    EXPECT_TRUE(view.errors.empty());
    // Refused with a message, nothing written.
    view.curve_answer = 1;
    view.file_answer = dir / "spl.zma";
    form->ExportCurvesAs();
    view.file_answer = dir / "curves.txt";
    form->ExportCurvesAs();
    EXPECT_EQ(view.errors.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "spl.zma"));
    EXPECT_FALSE(std::filesystem::exists(dir / "curves.txt"));
    // With no curve left to show, the export adds a third message.
    shown = {};
    Plot(false);
    form->ExportCurvesAs();
    EXPECT_EQ(view.errors.size(), 3u);
}

}  // namespace
}  // namespace korvanel
