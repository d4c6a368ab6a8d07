#include "cairo_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace korvanel::render {

namespace {

// Labels: "Arial" 11 pixels high; fontconfig picks the metric-compatible
// Liberation Sans where Arial itself is missing.
constexpr const char* kFontFamily = "Arial";
constexpr double kFontSize = 11.0;

double PixelCentre(int v) { return v + 0.5; }

}  // namespace

CairoCanvas::CairoCanvas(cairo_t* cr, CairoCanvasOptions options) : cr_(cr) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_set_line_width(cr_, 1.0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    // A bevel keeps the pixel of every trace vertex covered without the
    // spikes a mitre gives a one-pixel line at a steep zigzag.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_BEVEL);
    cairo_set_antialias(cr_, options.antialias_lines ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);

    cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, kFontSize);
    // Solid glyph pixels in the font colour, like the lines: the grid writes
    // the label of every inner decade line twice, and shaded glyph edges
    // drawn twice would come out bold.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr_, fo);
    cairo_font_options_destroy(fo);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    // A whole-pixel baseline keeps the glyphs as sharp as their hinting.
    text_ascent_ = std::round(fe.ascent);
    text_height_ = static_cast<int>(std::ceil(fe.height));
}

CairoCanvas::~CairoCanvas() {
    Flush();
    cairo_restore(cr_);
}

void CairoCanvas::SetSource(Color c) {
    cairo_set_source_rgb(cr_, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
}

void CairoCanvas::EmitTail() {
    if (!has_tail_) return;
    cairo_line_to(cr_, Centre(tail_x_), Centre(tail_y_));
    vertex_x_ = tail_x_;
    vertex_y_ = tail_y_;
    has_tail_ = false;
}

void CairoCanvas::Flush() {
    EmitTail();
    if (path_pending_) {
        SetSource(pen_color_);
        cairo_set_line_width(cr_, pen_width_);
        // A round join of a wider pen covers just the vertex's square of
        // pixels, the outer corner of a right-angled turn included, which a
        // bevel cuts off.
        cairo_set_line_join(cr_, pen_width_ > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_BEVEL);
        cairo_stroke(cr_);
    }
    path_pending_ = false;
    path_at_pen_ = false;
}

void CairoCanvas::SetPenColor(Color c) {
    if (c != pen_color_) Flush();
    pen_color_ = c;
}

void CairoCanvas::SetPenWidth(int width) {
    width = std::max(width, 1);
    // The collected path was laid out for the old width.
    if (width != pen_width_) Flush();
    pen_width_ = width;
}

void CairoCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Flush();
    if (x2 <= x1 || y2 <= y1) return;
    SetSource(brush_color_);
    cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
    cairo_fill(cr_);
    if (pen_style_ == PenStyle::Solid) {
        // Through the centres of the border pixels; the mitre joins fill the
        // corner pixels.
        cairo_save(cr_);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_width(cr_, 1.0);
        SetSource(pen_color_);
        cairo_rectangle(cr_, PixelCentre(x1), PixelCentre(y1), x2 - x1 - 1, y2 - y1 - 1);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }
}

void CairoCanvas::MoveTo(int x, int y) {
    pen_x_ = x;
    pen_y_ = y;
    path_at_pen_ = false;
}

void CairoCanvas::LineTo(int x, int y) {
    if (pen_style_ == PenStyle::Solid) {
        if (!path_at_pen_) {
            EmitTail();
            cairo_move_to(cr_, Centre(pen_x_), Centre(pen_y_));
            vertex_x_ = pen_x_;
            vertex_y_ = pen_y_;
        } else if (has_tail_) {
            const std::int64_t ax = tail_x_ - vertex_x_, ay = tail_y_ - vertex_y_;
            const std::int64_t bx = x - tail_x_, by = y - tail_y_;
            const bool held_empty = ax == 0 && ay == 0;
            const bool parallel = ax * by == ay * bx;
            const bool straight_on = held_empty || (bx == 0 && by == 0) || (parallel && ax * bx + ay * by > 0);
            if (!straight_on) {
                EmitTail();
                // A line that turns straight back has no join to cover its
                // turning pixel; a fresh piece puts a square cap there.
                if (parallel) cairo_move_to(cr_, Centre(tail_x_), Centre(tail_y_));
            }
        }
        tail_x_ = x;
        tail_y_ = y;
        has_tail_ = true;
        path_pending_ = true;
        path_at_pen_ = true;
    } else {
        path_at_pen_ = false;
    }
    pen_x_ = x;
    pen_y_ = y;
}

void CairoCanvas::TextOut(int x, int y, std::string_view text) {
    Flush();
    const std::string s(text);  // Cairo wants it NUL-terminated
    SetSource(font_color_);
    cairo_move_to(cr_, x, y + text_ascent_);
    cairo_show_text(cr_, s.c_str());
    cairo_new_path(cr_);
}

void CairoCanvas::ShadeArea(std::span<const CanvasPoint> corners, Color color, double opacity) {
    Flush();
    if (corners.size() < 3) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, PixelCentre(corners[0].x), PixelCentre(corners[0].y));
    for (std::size_t k = 1; k < corners.size(); ++k) {
        cairo_line_to(cr_, PixelCentre(corners[k].x), PixelCentre(corners[k].y));
    }
    cairo_close_path(cr_);
    cairo_set_source_rgba(cr_, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0,
                          std::clamp(opacity, 0.0, 1.0));
    cairo_fill(cr_);
}

int CairoCanvas::TextWidth(std::string_view text) {
    const std::string s(text);
    cairo_text_extents_t te;
    cairo_text_extents(cr_, s.c_str(), &te);
    // The ink may reach past the advance (an italic or a wide last glyph).
    return static_cast<int>(std::ceil(std::max(te.x_advance, te.x_bearing + te.width)));
}

}  // namespace korvanel::render
