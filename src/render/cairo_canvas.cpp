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

CairoCanvas::CairoCanvas(cairo_t* cr, CairoCanvasOptions options) : cr_(cr), options_(options) {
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

void CairoCanvas::StrokePath() {
    EmitTail();
    if (path_pending_) {
        EndRaw();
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

void CairoCanvas::Flush() {
    StrokePath();
    EndRaw();
}

void CairoCanvas::SetDraftLines(bool on) {
    EndRaw();
    draft_ = on && options_.quick_draft_lines && !options_.antialias_lines && FindRawTarget();
}

bool CairoCanvas::FindRawTarget() {
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_get_group_target(cr_) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    const cairo_format_t format = cairo_image_surface_get_format(target);
    const cairo_operator_t op = cairo_get_operator(cr_);
    if ((format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) ||
        (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_SOURCE) || cairo_image_surface_get_data(target) == nullptr) {
        return false;
    }
    double scale_x = 0, scale_y = 0, offset_x = 0, offset_y = 0;
    cairo_surface_get_device_scale(target, &scale_x, &scale_y);
    cairo_surface_get_device_offset(target, &offset_x, &offset_y);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // A canvas point must land on one whole pixel, at a shift that fits.
    const auto whole = [](double v) { return std::fabs(v) < 1e6 && v == std::round(v); };
    if (scale_x != 1 || scale_y != 1 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 ||
        !whole(m.x0 + offset_x) || !whole(m.y0 + offset_y) || !whole(offset_x) || !whole(offset_y)) {
        return false;
    }
    raw_dx_ = static_cast<int>(m.x0 + offset_x);
    raw_dy_ = static_cast<int>(m.y0 + offset_y);
    raw_offset_x_ = static_cast<int>(offset_x);
    raw_offset_y_ = static_cast<int>(offset_y);
    // The clip in user space: the surface's bounds when nothing narrower is
    // set, an error when it is no set of rectangles.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr_);
    const bool single = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles <= 1;
    const cairo_rectangle_t r = single && clip->num_rectangles == 1 ? clip->rectangles[0] : cairo_rectangle_t{0, 0, 0, 0};
    cairo_rectangle_list_destroy(clip);
    if (!single || !whole(r.x) || !whole(r.y) || !whole(r.width) || !whole(r.height)) return false;
    raw_.data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    raw_.stride = cairo_image_surface_get_stride(target) / 4;
    raw_.left = std::max(0, static_cast<int>(r.x) + raw_dx_);
    raw_.top = std::max(0, static_cast<int>(r.y) + raw_dy_);
    raw_.right = std::min(cairo_image_surface_get_width(target), static_cast<int>(r.x + r.width) + raw_dx_);
    raw_.bottom = std::min(cairo_image_surface_get_height(target), static_cast<int>(r.y + r.height) + raw_dy_);
    return true;
}

void CairoCanvas::BeginRaw() {
    if (raw_active_) return;
    StrokePath();
    cairo_surface_flush(cairo_get_target(cr_));
    raw_active_ = true;
}

void CairoCanvas::EndRaw() {
    if (!raw_active_) return;
    raw_active_ = false;
    if (raw_.right > raw_.left && raw_.bottom > raw_.top) {
        cairo_surface_mark_dirty_rectangle(cairo_get_target(cr_), raw_.left - raw_offset_x_, raw_.top - raw_offset_y_,
                                           raw_.right - raw_.left, raw_.bottom - raw_.top);
    }
}

void CairoCanvas::SetPenColor(Color c) {
    if (c != pen_color_) StrokePath();
    pen_color_ = c;
}

void CairoCanvas::SetPenWidth(int width) {
    width = std::max(width, 1);
    // The collected path was laid out for the old width.
    if (width != pen_width_) StrokePath();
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
    if (draft_ && pen_style_ == PenStyle::Solid && pen_width_ == 1) {
        BeginRaw();
        // Opaque, in the image's native-endian 0xAARRGGBB.
        const std::uint32_t pixel = 0xFF000000u | (std::uint32_t{RedOf(pen_color_)} << 16) |
                                    (std::uint32_t{GreenOf(pen_color_)} << 8) | BlueOf(pen_color_);
        DrawRasterLine(raw_, std::int64_t{pen_x_} + raw_dx_, std::int64_t{pen_y_} + raw_dy_, std::int64_t{x} + raw_dx_,
                       std::int64_t{y} + raw_dy_, pixel);
        path_at_pen_ = false;
    } else if (pen_style_ == PenStyle::Solid) {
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
