#pragma once
#include <cairo.h>

#include "core/graph/canvas.h"
#include "raster_lines.h"

// The graph canvas over Cairo, for the window, image surfaces, PNG and SVG.
//
// Every point names a pixel: lines run through pixel centres (x + 0.5) with
// square caps, so a horizontal or vertical line fills exactly the pixels from
// one end point to the other in full colour. A wider pen of width w runs
// through x + w / 2 instead, the centre of the w x w square whose top-left
// pixel the point names, and its square caps reach w / 2 beyond the ends: a
// horizontal or vertical line again fills exactly its pixels. Consecutive line segments of one
// colour are collected into one path and stroked together when the colour
// changes, something else is drawn, or Flush() runs: a 1001-point trace is
// then one stroke instead of a thousand, and runs of segments that continue
// in a straight line (flat stretches of a trace) become one segment.
namespace korvanel::render {

struct CairoCanvasOptions {
    // Anti-aliasing of sloped line segments. Horizontal and vertical lines
    // and rectangles are pixel-exact either way. Off by default: solid
    // one-pixel traces keep their full colour on every point, and a full
    // redraw takes well under half the time.
    bool antialias_lines = false;
    // Draft lines (Canvas::SetDraftLines) written straight into the pixels
    // of an image surface, without Cairo's stroker: where a whole family of
    // traces is drawn on screen. Off by default, so pictures written to files
    // keep the exact lines. Taken only for solid one-pixel lines without
    // anti-aliasing, on an RGB24 or ARGB32 image drawn at whole-pixel offsets
    // and clipped at most to one rectangle; anything else is drawn exactly.
    bool quick_draft_lines = false;
};

// The graph window's offscreen picture, which draws whole step families.
inline constexpr CairoCanvasOptions kWindowCanvasOptions{.quick_draft_lines = true};

class CairoCanvas final : public Canvas {
public:
    // Draws on `cr`, which stays the caller's. Its state is saved here and
    // restored by the destructor, after a final Flush().
    explicit CairoCanvas(cairo_t* cr, CairoCanvasOptions options = {});
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    // Strokes the collected line segments and hands the pixels written as
    // draft lines back to Cairo.
    void Flush();

    void SetPenColor(Color c) override;
    void SetPenStyle(PenStyle s) override { pen_style_ = s; }
    void SetPenWidth(int width) override;
    // The target is looked at here, as it stands: a clip or matrix the
    // caller changes while draft lines are on is not seen until the next call.
    void SetDraftLines(bool on) override;
    void SetBrushColor(Color c) override { brush_color_ = c; }
    void SetFontColor(Color c) override { font_color_ = c; }
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    // Filled through the pixel centres, with the lines' anti-aliasing.
    void ShadeArea(std::span<const CanvasPoint> corners, Color color, double opacity) override;
    // Measured in the font TextOut writes with: the advance of the text
    // rounded up, and the font's line height rounded up.
    int TextWidth(std::string_view text) override;
    int TextHeight() override { return text_height_; }

private:
    void SetSource(Color c);
    double Centre(int v) const { return v + pen_width_ / 2.0; }
    void EmitTail();
    void StrokePath();
    // Raw pixel writing begins after Cairo has finished with the pixels, and
    // ends, telling Cairo what changed, before Cairo draws again.
    void BeginRaw();
    void EndRaw();
    bool FindRawTarget();

    cairo_t* cr_;
    CairoCanvasOptions options_;
    bool draft_ = false;       // draft lines go straight into raw_
    bool raw_active_ = false;  // pixels written since Cairo last drew
    PixelRows raw_;
    int raw_dx_ = 0, raw_dy_ = 0;  // canvas point to pixel
    int raw_offset_x_ = 0, raw_offset_y_ = 0;  // the surface's device offset
    Color pen_color_ = kBlack;
    Color brush_color_ = kWhite;
    Color font_color_ = kBlack;
    PenStyle pen_style_ = PenStyle::Solid;
    int pen_width_ = 1;
    int pen_x_ = 0, pen_y_ = 0;
    bool path_pending_ = false;  // segments collected, not yet stroked
    bool path_at_pen_ = false;   // the collected path ends at the pen position
    // The last vertex given to Cairo and the end point held back after it:
    // further points straight on in the same direction only move the held
    // end, which strokes the same pixels with fewer segments.
    int vertex_x_ = 0, vertex_y_ = 0;
    int tail_x_ = 0, tail_y_ = 0;
    bool has_tail_ = false;
    double text_ascent_ = 0.0;   // pixels from a text's top to its baseline
    int text_height_ = 0;        // pixels from one line's top to the next
};

}  // namespace korvanel::render
