#include "picture_files.h"

#include <cairo-svg.h>

namespace korvanel::render {

namespace {

void DrawOn(cairo_surface_t* surface, const DrawFunction& draw, CairoCanvasOptions options) {
    cairo_t* cr = cairo_create(surface);
    {
        CairoCanvas canvas(cr, options);
        draw(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

}  // namespace

SurfacePtr RenderImage(int width, int height, const DrawFunction& draw, CairoCanvasOptions options) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    DrawOn(surface.get(), draw, options);
    return surface;
}

bool WritePng(const std::string& path, int width, int height, const DrawFunction& draw, std::string& error,
              CairoCanvasOptions options) {
    const SurfacePtr image = RenderImage(width, height, draw, options);
    const cairo_status_t status = cairo_surface_write_to_png(image.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool WriteSvg(const std::string& path, int width, int height, const DrawFunction& draw, std::string& error,
              CairoCanvasOptions options) {
    SurfacePtr surface(cairo_svg_surface_create(path.c_str(), width, height));
    cairo_status_t status = cairo_surface_status(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) {
        DrawOn(surface.get(), draw, options);
        cairo_surface_finish(surface.get());
        status = cairo_surface_status(surface.get());
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace korvanel::render
