#pragma once
#include <cairo.h>

#include <memory>

#include "render/cairo_canvas.h"

namespace korvanel::gui {

// The plot's picture, kept offscreen at the screen's own resolution so that
// it survives being covered or minimised, with a small surface beside it at
// the same scale on which the cursor's text is measured before it is
// painted: text laid out for another resolution is a little wider or
// narrower, and the area repainted when the cursor moves would miss the
// edge of its box.
class PlotPicture {
public:
    PlotPicture() = default;
    PlotPicture(const PlotPicture&) = delete;
    PlotPicture& operator=(const PlotPicture&) = delete;
    ~PlotPicture() { Free(); }

    // A picture of `width` x `height` logical pixels at `scale` (below 1
    // counts as 1); true when it had to be made anew, which loses what was
    // drawn.
    bool Make(int width, int height, int scale);

    render::CairoCanvas& Canvas() { return *canvas_; }
    render::CairoCanvas& MeasuringCanvas() { return *scratch_canvas_; }
    // What was drawn, made ready to be painted on screen.
    void Flush();
    // Paints the picture onto `cr` at its origin.
    void PaintOn(cairo_t* cr) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Scale() const { return scale_; }

private:
    void Free();

    cairo_surface_t* picture_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<render::CairoCanvas> canvas_;
    cairo_surface_t* scratch_ = nullptr;
    cairo_t* scratch_cr_ = nullptr;
    std::unique_ptr<render::CairoCanvas> scratch_canvas_;
    int width_ = 0, height_ = 0, scale_ = 0;
};

}  // namespace korvanel::gui
