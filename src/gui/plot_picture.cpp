#include "plot_picture.h"

namespace korvanel::gui {

void PlotPicture::Free() {
    canvas_.reset();
    scratch_canvas_.reset();
    for (cairo_t* cr : {cr_, scratch_cr_}) {
        if (cr != nullptr) cairo_destroy(cr);
    }
    for (cairo_surface_t* surface : {picture_, scratch_}) {
        if (surface != nullptr) cairo_surface_destroy(surface);
    }
    cr_ = scratch_cr_ = nullptr;
    picture_ = scratch_ = nullptr;
}

bool PlotPicture::Make(int width, int height, int scale) {
    if (scale < 1) scale = 1;
    if (picture_ != nullptr && width == width_ && height == height_ && scale == scale_) return false;
    Free();
    // One device pixel per screen pixel: at a scale of 2 a one-pixel line
    // is two sharp device pixels and text is drawn at the screen's
    // resolution, never a picture blown up.
    picture_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale);
    cairo_surface_set_device_scale(picture_, scale, scale);
    cr_ = cairo_create(picture_);
    canvas_ = std::make_unique<render::CairoCanvas>(cr_, render::kWindowCanvasOptions);
    scratch_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, scale, scale);
    cairo_surface_set_device_scale(scratch_, scale, scale);
    scratch_cr_ = cairo_create(scratch_);
    scratch_canvas_ = std::make_unique<render::CairoCanvas>(scratch_cr_);
    width_ = width;
    height_ = height;
    scale_ = scale;
    return true;
}

void PlotPicture::Flush() {
    canvas_->Flush();
    cairo_surface_flush(picture_);
}

void PlotPicture::PaintOn(cairo_t* cr) const {
    cairo_set_source_surface(cr, picture_, 0, 0);
    cairo_paint(cr);
}

}  // namespace korvanel::gui
