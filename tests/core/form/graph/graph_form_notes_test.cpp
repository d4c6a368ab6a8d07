// The main window's notes on the graph: drawn with the curves, in pictures
// saved from the plot, and redrawn only when they change.
#include "../graph_fixture.h"

#include "core/graph/graph_notes.h"

namespace korvanel::testing {
namespace {

// Compares whole drawn strings, so a note split over several texts would not be found.
bool NoteDrawn(const RecordingCanvas& canvas, const std::string& text) {
    return std::any_of(canvas.Texts().begin(), canvas.Texts().end(), [&](const DrawnText& t) { return t.text == text; });
}

TEST_F(GraphFixture, NotesAreDrawnWithTheCurvesAndRedrawOnlyOnChange) {
    Create();
    // Set once, before there are curves: the form has to keep the note until the plot below draws
    // it.
    form->SetNotes({"Bl: not a number"});
    EXPECT_EQ(view.drawings, 0);  // nothing to draw on yet
    FillCurves();
    Plot(true);
    EXPECT_TRUE(NoteDrawn(view.canvas, "Bl: not a number"));
    const int drawings = view.drawings;
    form->SetNotes({"Bl: not a number"});
    EXPECT_EQ(view.drawings, drawings);
    form->SetNotes({});
    EXPECT_EQ(view.drawings, drawings + 1);
    EXPECT_FALSE(NoteDrawn(view.canvas, "Bl: not a number"));
    // The frame must go with the text, or an empty box would stay on the plot.
    EXPECT_TRUE(std::none_of(view.canvas.Rects().begin(), view.canvas.Rects().end(),
                             [](const DrawnRect& r) { return r.fill == kNoteFrameColor; }));
}

// A screen reader hears the notes after the cursor's lines.
TEST_F(GraphFixture, NotesFollowTheCursorInTheDescription) {
    Create();
    FillCurves();
    Plot(true);
    form->SetNotes({"Bl: not a number", "Curves of the design before the last edits: ReCalculate"});
    // With no cursor shown the description is the notes alone, joined by a newline and without a
    // blank line in front.
    EXPECT_EQ(view.descriptions.back(), "Bl: not a number\nCurves of the design before the last edits: ReCalculate");
    form->PointerMoved(PlotX(500), 300);
    // Taken from the form after the pointer has moved, so the check covers the order and the
    // newline between the parts, whatever the curves read there.
    const std::string readout = ReadoutText(form->Readout());
    ASSERT_FALSE(readout.empty());
    EXPECT_EQ(view.descriptions.back(), readout + "\nBl: not a number\nCurves of the design before the last edits: ReCalculate");
    form->SetNotes({});
    // No newline may be left behind once the notes are gone.
    EXPECT_EQ(view.descriptions.back(), readout);
}

TEST_F(GraphFixture, SavedPicturesShowTheNotes) {
    Create();
    FillCurves();
    Plot(true);
    form->SetNotes({"Curves of the design before the last edits: ReCalculate"});
    view.file_answer = "/tmp/plot.png";
    form->SavePictureAs();
    ASSERT_EQ(view.pictures.size(), 1u);
    // The picture has a canvas of its own, so notes on the screen's canvas do not prove they were
    // saved.
    EXPECT_TRUE(NoteDrawn(view.pictures[0].picture, "Curves of the design before the last edits: ReCalculate"));
}

}  // namespace
}  // namespace korvanel::testing
