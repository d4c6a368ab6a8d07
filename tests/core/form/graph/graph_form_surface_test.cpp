// The graph form as its window is resized: the picture redrawn at the
// surface's new size, the pointer and the cursor on the new plot, pictures
// written at the size the surface has.
#include "../graph_fixture.h"

#include "core/variation/step_family.h"

namespace korvanel::testing {
namespace {

constexpr std::size_t kSplSlot = static_cast<std::size_t>(Curve::Spl);

// Vbx stepped twice, the Spl at 70 and 85 dB.
StepFamily TwoStepFamily(const SweepSettings& settings) {
    StepFamily f;
    FindStepTarget("Vbx", f.target);
    f.values = {20, 40};
    f.settings = settings;
    f.steps.resize(2);
    f.steps[0].Amp(Curve::Spl).fill(70);
    f.steps[1].Amp(Curve::Spl).fill(85);
    return f;
}

// The rightmost column of the lines drawn in `color`; -1 for none.
int RightmostIn(const RecordingCanvas& canvas, Color color) {
    int right = -1;
    for (const DrawnLine& l : canvas.Lines()) {
        if (l.color == color) right = std::max({right, l.x1, l.x2});
    }
    return right;
}

TEST_F(GraphFixture, ANewSurfaceSizeRedrawsTheWholePictureAtThatSize) {
    Create();
    FillCurves();
    form->SetSurfaceSize(1400, 900);  // nothing drawn yet: nothing to redraw
    EXPECT_EQ(view.drawings, 0);
    EXPECT_EQ(form->Geometry(), GraphGeometry(1400, 900));
    Plot(true);
    EXPECT_EQ(view.drawings, 1);
    EXPECT_EQ((std::pair{view.picture_width, view.picture_height}), (std::pair{1400, 900}));
    EXPECT_EQ(view.width, 1400);  // the window keeps the width it was given
    form->HoldAsReference();
    form->ShowStepFamily(TwoStepFamily(settings));
    ASSERT_FALSE(form->Variation().Empty());
    const int main_redraws = redraws, drawings = view.drawings;

    form->SetSurfaceSize(1200, 800);
    EXPECT_EQ(view.drawings, drawings + 1);
    EXPECT_EQ(redraws, main_redraws);  // drawn from what the form holds, not swept again
    EXPECT_EQ((std::pair{view.picture_width, view.picture_height}), (std::pair{1200, 800}));
    EXPECT_EQ(view.width, 1200);
    ASSERT_FALSE(view.canvas.Rects().empty());
    EXPECT_EQ(view.canvas.Rects()[0], (DrawnRect{0, 0, 1200, 800, kBlack, true, kWhite}));
    const Color spl = DefaultTraceColors().slot[kSplSlot];
    EXPECT_EQ(RightmostIn(view.canvas, spl), 1170);
    EXPECT_EQ(RightmostIn(view.canvas, BlendTowardBackground(spl, false)), 1170);  // the reference
    EXPECT_EQ(RightmostIn(view.canvas, StepColor(spl, false, 0, 2)), 1170);         // the family
    // All of it: what a redraw from the main window draws at this size.
    const RecordingCanvas resized = view.canvas;
    Plot(true);
    EXPECT_EQ(view.canvas.Lines(), resized.Lines());
    EXPECT_EQ(view.canvas.Texts(), resized.Texts());
    EXPECT_EQ(view.canvas.Rects(), resized.Rects());

    // The size the surface has, given again or held to the limits, draws nothing.
    const struct {
        int width, height;
        int drawings;  // added by this report
        int surface_width, surface_height;
    } reports[] = {
        {1200, 800, 0, 1200, 800},       {100, 50, 1, 400, 300},           {-3, 299, 0, 400, 300},
        {400, 300, 0, 400, 300},         {99999, 99999, 1, 10000, 10000},  {10001, 10000, 0, 10000, 10000},
    };
    for (const auto& r : reports) {
        const int before = view.drawings;
        form->SetSurfaceSize(r.width, r.height);
        EXPECT_EQ(view.drawings - before, r.drawings) << r.width << " x " << r.height;
        EXPECT_EQ(form->Geometry(), GraphGeometry(r.surface_width, r.surface_height));
        EXPECT_EQ((std::pair{view.picture_width, view.picture_height}), (std::pair{r.surface_width, r.surface_height}));
        EXPECT_EQ(view.width, r.surface_width);
    }
}

TEST_F(GraphFixture, PointerAndCursorFollowTheSurfaceSize) {
    Create();
    FillCurves();
    form->SetSurfaceSize(1400, 900);
    Plot(true);
    // Plot 30..1370: its middle column is point 500, its right edge point 1000.
    form->PointerMoved(700, 400);
    EXPECT_EQ(form->Cursor().Index(), 500);
    form->PointerMoved(1370, 875);
    EXPECT_EQ(form->Cursor().Index(), 1000);
    RecordingCanvas overlay;
    const CursorArea wide = form->DrawCursorOverlay(overlay);
    EXPECT_EQ(wide.line, (PixelArea{1370, 9, 1, 867}));
    EXPECT_EQ(wide.box.x, 36);
    ASSERT_FALSE(overlay.Lines().empty());
    EXPECT_EQ(overlay.Lines().front(), (DrawnLine{1370, 9, 1370, 875, kCursorLineColor}));

    // Back to the first size: the cursor stays on its point, and the window
    // hears of it to repaint the cursor where it now is.
    const std::size_t changes = view.descriptions.size();
    form->SetSurfaceSize(1000, 700);
    ASSERT_EQ(view.descriptions.size(), changes + 1);
    EXPECT_EQ(view.descriptions.back(), ReadoutText(form->Readout()));
    EXPECT_EQ(form->Cursor().Index(), 1000);
    EXPECT_EQ(form->CursorOverlayArea(overlay).line, (PixelArea{970, 9, 1, 667}));
    form->PointerMoved(1000, 400);  // on the wide plot; beyond this one
    EXPECT_FALSE(form->Cursor().Shown());
    // A hidden cursor has nothing to repaint.
    const std::size_t hidden = view.descriptions.size();
    form->SetSurfaceSize(1400, 900);
    EXPECT_EQ(view.descriptions.size(), hidden);
}

TEST_F(GraphFixture, SavedPicturesHaveTheSurfaceSize) {
    Create();
    FillCurves();
    Plot(true);
    view.file_answer = "/d/graph.png";
    form->SavePictureAs();
    form->SetSurfaceSize(1400, 900);
    view.file_answer = "/d/wide.svg";
    form->SavePictureAs();
    ASSERT_EQ(view.pictures.size(), 2u);
    EXPECT_EQ((std::pair{view.pictures[0].width, view.pictures[0].height}), (std::pair{1000, 700}));
    EXPECT_EQ((std::pair{view.pictures[1].width, view.pictures[1].height}), (std::pair{1400, 900}));
    // The picture as the plot shows it at that size.
    EXPECT_EQ(view.pictures[1].picture.Lines(), view.canvas.Lines());
    EXPECT_EQ(view.pictures[1].picture.Rects(), view.canvas.Rects());
    EXPECT_EQ(RightmostIn(view.pictures[1].picture, DefaultTraceColors().slot[kSplSlot]), 1370);
}

}  // namespace
}  // namespace korvanel::testing
