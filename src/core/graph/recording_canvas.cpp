/*
 * Keeps drawing calls in memory instead of painting them, in two forms: a log of the calls in
 * order, and lists of finished shapes. The setters change the current pen, brush and font, and
 * each line, rectangle or text takes a copy of what it needs from them, so later changes don't
 * alter shapes already recorded.
 */
#include "core/graph/recording_canvas.h"

namespace korvanel {

namespace {

// The reference holds only until the next push, which may move the vector's storage; callers fill
// in their fields at once.
RecordedCall& Push(std::vector<RecordedCall>& calls, CanvasCall kind) {
    calls.emplace_back();
    calls.back().call = kind;
    return calls.back();
}

}  // namespace

void RecordingCanvas::SetPenColor(Color c) {
    Push(calls_, CanvasCall::PenColor).color = c;
    pen_color_ = c;
}

void RecordingCanvas::SetPenStyle(PenStyle s) {
    Push(calls_, CanvasCall::PenStyle).style = s;
    pen_style_ = s;
}

void RecordingCanvas::SetPenWidth(int width) {
    Push(calls_, CanvasCall::PenWidth).width = width;
    pen_width_ = width;
}

void RecordingCanvas::SetBrushColor(Color c) {
    Push(calls_, CanvasCall::BrushColor).color = c;
    brush_color_ = c;
}

void RecordingCanvas::SetFontColor(Color c) {
    Push(calls_, CanvasCall::FontColor).color = c;
    font_color_ = c;
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    RecordedCall& r = Push(calls_, CanvasCall::Rectangle);
    r.x = x1;
    r.y = y1;
    r.x2 = x2;
    r.y2 = y2;
    // A pen that isn't solid is recorded here as a false flag, while the fill colour is kept
    // either way.
    rects_.push_back({x1, y1, x2, y2, brush_color_, pen_style_ == PenStyle::Solid, pen_color_});
}

void RecordingCanvas::MoveTo(int x, int y) {
    RecordedCall& r = Push(calls_, CanvasCall::MoveTo);
    r.x = x;
    r.y = y;
    pen_x_ = x;
    pen_y_ = y;
}

void RecordingCanvas::LineTo(int x, int y) {
    RecordedCall& r = Push(calls_, CanvasCall::LineTo);
    r.x = x;
    r.y = y;
    // Only solid lines are listed as shapes; others appear in the call log alone. The pen moves on
    // in both cases, so after MoveTo(10, 20) and LineTo(30, 40) the next line starts at (30, 40).
    if (pen_style_ == PenStyle::Solid) lines_.push_back({pen_x_, pen_y_, x, y, pen_color_, pen_width_});
    pen_x_ = x;
    pen_y_ = y;
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
    RecordedCall& r = Push(calls_, CanvasCall::TextOut);
    r.x = x;
    r.y = y;
    r.text = std::string(text);
    texts_.push_back({x, y, std::string(text), font_color_});
}

// The log entry holds just the colour; corners and opacity are found in the areas list. The
// corners are copied, as the span doesn't own them.
void RecordingCanvas::ShadeArea(std::span<const CanvasPoint> corners, Color color, double opacity) {
    RecordedCall& r = Push(calls_, CanvasCall::ShadeArea);
    r.color = color;
    areas_.push_back({{corners.begin(), corners.end()}, color, opacity});
}

// Every code point has the same width, whatever its byte count: kRangeDots has 5 bytes but 3 code
// points, so it measures 3 * kTextAdvance.
int RecordingCanvas::TextWidth(std::string_view text) {
    int points = 0;
    for (const char ch : text) {
        // Continuation bytes (10xxxxxx) belong to the code point before them.
        if ((static_cast<unsigned char>(ch) & 0xC0u) != 0x80u) ++points;
    }
    return points * kTextAdvance;
}

// Keeps the buffers' capacity: tests that draw thousands of graphs in a row
// would otherwise spend their time growing them again.
void RecordingCanvas::Clear() {
    calls_.clear();
    lines_.clear();
    texts_.clear();
    rects_.clear();
    areas_.clear();
    // The drawing state is reset along with the lists, so the next graph doesn't inherit the last
    // one's colours, pen or position.
    pen_color_ = kBlack;
    brush_color_ = kWhite;
    font_color_ = kBlack;
    pen_style_ = PenStyle::Solid;
    pen_width_ = 1;
    pen_x_ = 0;
    pen_y_ = 0;
}

}  // namespace korvanel
