#pragma once
#include <functional>
#include <string>

#include "core/form/main_form.h"
#include "core/graph/canvas.h"
#include "core/graph/graph_scales.h"

// What each handler of the graph window does: the scale controls, the
// background box and the drawing that the main window asks for.
namespace korvanel {

class GraphView {
public:
    virtual ~GraphView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetScaleText(ScaleControl c, const std::string& text) = 0;
    virtual void SetScalePosition(ScaleControl c, std::int16_t position) = 0;
    // The offscreen picture to draw on; EndDrawing shows it.
    virtual Canvas& BeginDrawing() = 0;
    virtual void EndDrawing() = 0;
};

class GraphForm final : public GraphHost {
public:
    GraphForm(GraphView& view, const ScalePositions& positions);

    // Runs the five scale handlers so every value and field follows the
    // positions; from then on a scale change redraws once a drawing exists.
    void FormCreate();
    // An up-down was clicked and now stands at `position`.
    void UpDownClick(ScaleControl c, std::int16_t position);
    void CbxWhiteBkgdClick(bool checked);

    // The main window's redraw: registers `redraw`, draws grid and traces.
    void Plot(const PlotRequest& request, std::function<void()> redraw) override;

    const GraphScales& Scales() const { return scales_; }
    bool GraphReady() const { return graph_ready_; }

private:
    void RunHandler(ScaleControl c);
    void Redraw();

    GraphView& view_;
    GraphScales scales_;
    bool graph_ready_ = false;
    std::function<void()> redraw_proc_;
};

}  // namespace korvanel
