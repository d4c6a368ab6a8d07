#pragma once
#include <cairo.h>

#include <functional>
#include <memory>
#include <string>

#include "cairo_canvas.h"

// Offscreen pictures: an image surface in memory, a PNG file, an SVG file.
// The drawing itself is handed in, so any picture the canvas can draw can be
// written.
namespace korvanel::render {

using DrawFunction = std::function<void(Canvas&)>;

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// An opaque RGB image of width × height pixels with `draw` rendered into it.
SurfacePtr RenderImage(int width, int height, const DrawFunction& draw, CairoCanvasOptions options = {});

// The encoded file in `bytes`, for a caller that saves it with others (see
// OutputBatch). False with a one-line reason in `error` naming `path`.
bool EncodePng(const std::string& path, int width, int height, const DrawFunction& draw, std::string& bytes,
               std::string& error, CairoCanvasOptions options = {});
bool EncodeSvg(const std::string& path, int width, int height, const DrawFunction& draw, std::string& bytes,
               std::string& error, CairoCanvasOptions options = {});

// Each renders the whole file in memory first and then saves it safely (see
// SaveFileSafely): an earlier file stays as it was unless the new one is
// complete. Returns false with a one-line reason in `error` on failure.
bool WritePng(const std::string& path, int width, int height, const DrawFunction& draw, std::string& error,
              CairoCanvasOptions options = {});
bool WriteSvg(const std::string& path, int width, int height, const DrawFunction& draw, std::string& error,
              CairoCanvasOptions options = {});

}  // namespace korvanel::render
