#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/form/graph_form.h"
#include "core/graph/recording_canvas.h"

namespace korvanel {
namespace {

class FakeGraphView : public GraphView {
public:
    std::string caption = "FrmLogGraph (design)";
    int width = 1121;
    std::map<ScaleControl, std::string> texts;
    std::map<ScaleControl, std::int16_t> positions;
    RecordingCanvas canvas;
    int drawings = 0;
    void SetCaption(const std::string& c) override { caption = c; }
    void SetWidth(int w) override { width = w; }
    void SetScaleText(ScaleControl c, const std::string& t) override { texts[c] = t; }
    void SetScalePosition(ScaleControl c, std::int16_t p) override { positions[c] = p; }
    Canvas& BeginDrawing() override {
        canvas.Clear();
        return canvas;
    }
    void EndDrawing() override { ++drawings; }
};

struct GraphFixture : ::testing::Test {
    FakeGraphView view;
    std::unique_ptr<GraphForm> form;
    CurveStore curves;
    int redraws = 0;
    void Create(const ScalePositions& p = kDefaultScalePositions) {
        form = std::make_unique<GraphForm>(view, p);
        form->FormCreate();
    }
    void Plot(bool show_first) {
        PlotRequest r{1, 3, &curves, {}, DefaultTraceColors(), "Korvanel V 1.0 .... Defaults"};
        r.show[0] = show_first;
        form->Plot(r, [this] { ++redraws; });
    }
};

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
    form->UpDownClick(ScaleControl::NDivs, 12);  // before the first plot: field only
    EXPECT_EQ(view.texts[ScaleControl::NDivs], "12");
    EXPECT_EQ(redraws, 0);
    Plot(true);
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... Defaults");
    EXPECT_EQ(view.width, 1000);
    EXPECT_EQ(view.drawings, 1);
    form->UpDownClick(ScaleControl::PhasePerDiv, 0);
    EXPECT_EQ(view.texts[ScaleControl::PhasePerDiv], " 5");
    EXPECT_EQ(redraws, 1);
    form->CbxWhiteBkgdClick(true);
    EXPECT_EQ(redraws, 2);
    EXPECT_TRUE(form->Scales().WhiteBkgd());
}

TEST_F(GraphFixture, UndrawablePositionsFallBackToTheDefault) {
    Create({2, 0, 0, 3, 4});  // a settings file with no divisions
    EXPECT_EQ(view.positions[ScaleControl::NDivs], 10);
    EXPECT_EQ(view.texts[ScaleControl::NDivs], "10");
    EXPECT_EQ(form->Scales().Positions()[2], 10);
    Plot(false);
    EXPECT_FALSE(view.canvas.Lines().empty());
}

}  // namespace
}  // namespace korvanel
