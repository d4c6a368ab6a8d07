/*
 * Runs a caller's drawing function on a Cairo surface and yields the result as an image in memory,
 * as encoded PNG or SVG bytes, or as a saved file. The drawing goes through DrawOn, which puts a
 * canvas over the surface just for the length of the call. The encoders gather Cairo's output in a
 * string through Collect. The writers hand that string to Save only after encoding has succeeded,
 * so a failed encoding does not touch the disk.
 */
#include "picture_files.h"

#include <cairo-svg.h>

#include "core/files/safe_save.h"
#include "core/text/display_text.h"

namespace korvanel::render {

namespace {

void DrawOn(cairo_surface_t* surface, const DrawFunction& draw, CairoCanvasOptions options) {
    cairo_t* cr = cairo_create(surface);
    {
        // The inner block ends the canvas before cairo_destroy: its destructor strokes the
        // segments still collected and restores the state of cr, so it needs a live context.
        CairoCanvas canvas(cr, options);
        draw(canvas);
    }
    cairo_destroy(cr);
    // Completes any drawing Cairo still holds back, so that the pixels may be read directly
    // afterwards.
    cairo_surface_flush(surface);
}

}  // namespace

SurfacePtr RenderImage(int width, int height, const DrawFunction& draw, CairoCanvasOptions options) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    DrawOn(surface.get(), draw, options);
    return surface;
}

namespace {

// Cairo's stream callback: collects the encoded file in memory, so that it
// reaches the disk through the safe save, which never leaves a half-written
// picture in place of an earlier one.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool Save(const std::string& path, const std::string& bytes, std::string& error) {
    FileError err;
    if (SaveFileSafely(path, bytes, err)) return true;
    error = err.UserText();
    return false;
}

}  // namespace

bool EncodePng(const std::string& path, int width, int height, const DrawFunction& draw, std::string& bytes,
               std::string& error, CairoCanvasOptions options) {
    const SurfacePtr image = RenderImage(width, height, draw, options);
    // Collect appends, so whatever the caller left in the string would otherwise stand before the
    // file's first byte.
    bytes.clear();
    const cairo_status_t status = cairo_surface_write_to_png_stream(image.get(), Collect, &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot encode " + DisplayText(path) + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool EncodeSvg(const std::string& path, int width, int height, const DrawFunction& draw, std::string& bytes,
               std::string& error, CairoCanvasOptions options) {
    bytes.clear();
    SurfacePtr surface(cairo_svg_surface_create_for_stream(Collect, &bytes, width, height));
    cairo_status_t status = cairo_surface_status(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) {
        DrawOn(surface.get(), draw, options);
        // Finishing sends the rest of the SVG through Collect, so bytes is complete only after
        // this call and the status has to be read again.
        cairo_surface_finish(surface.get());
        status = cairo_surface_status(surface.get());
    }
    surface.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot encode " + DisplayText(path) + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, int width, int height, const DrawFunction& draw, std::string& error,
              CairoCanvasOptions options) {
    std::string bytes;
    return EncodePng(path, width, height, draw, bytes, error, options) && Save(path, bytes, error);
}

bool WriteSvg(const std::string& path, int width, int height, const DrawFunction& draw, std::string& error,
              CairoCanvasOptions options) {
    std::string bytes;
    return EncodeSvg(path, width, height, draw, bytes, error, options) && Save(path, bytes, error);
}

}  // namespace korvanel::render
