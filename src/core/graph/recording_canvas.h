#pragma once
#include <string>
#include <vector>

#include "core/graph/canvas.h"

// A canvas that keeps every call, for checking drawing logic without pixels.
// Besides the raw calls it keeps what would appear on screen: the visible
// line segments, texts and rectangles with the colours in force at the time.
namespace korvanel {

enum class CanvasCall { PenColor, PenStyle, PenWidth, BrushColor, FontColor, Rectangle, MoveTo, LineTo, TextOut, ShadeArea };

struct RecordedCall {
    CanvasCall call;
    int x = 0, y = 0, x2 = 0, y2 = 0;  // point, or rectangle corners
    Color color = 0;                   // for the colour setters
    PenStyle style = PenStyle::Solid;  // for SetPenStyle
    int width = 1;                     // for SetPenWidth
    std::string text;                  // for TextOut
};

struct DrawnLine {
    int x1, y1, x2, y2;
    Color color;
    int width = 1;
    bool operator==(const DrawnLine&) const = default;
};

struct DrawnText {
    int x, y;
    std::string text;
    Color color;
    bool operator==(const DrawnText&) const = default;
};

struct DrawnRect {
    int x1, y1, x2, y2;
    Color fill;
    bool outlined;
    Color outline;
    bool operator==(const DrawnRect&) const = default;
};

struct DrawnArea {
    std::vector<CanvasPoint> corners;
    Color color;
    double opacity;
    bool operator==(const DrawnArea&) const = default;
};

class RecordingCanvas final : public Canvas {
public:
    void SetPenColor(Color c) override;
    void SetPenStyle(PenStyle s) override;
    void SetPenWidth(int width) override;
    void SetBrushColor(Color c) override;
    void SetFontColor(Color c) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void ShadeArea(std::span<const CanvasPoint> corners, Color color, double opacity) override;
    // A fixed metric, so tests can predict every box: kTextAdvance pixels per
    // UTF-8 code point, lines kTextHeight pixels high. Not recorded as calls.
    int TextWidth(std::string_view text) override;
    int TextHeight() override { return kTextHeight; }
    static constexpr int kTextAdvance = 7;
    static constexpr int kTextHeight = 13;

    const std::vector<RecordedCall>& Calls() const { return calls_; }
    const std::vector<DrawnLine>& Lines() const { return lines_; }
    const std::vector<DrawnText>& Texts() const { return texts_; }
    const std::vector<DrawnRect>& Rects() const { return rects_; }
    const std::vector<DrawnArea>& Areas() const { return areas_; }
    PenStyle CurrentPenStyle() const { return pen_style_; }
    Color CurrentPenColor() const { return pen_color_; }
    int CurrentPenWidth() const { return pen_width_; }
    void Clear();

private:
    std::vector<RecordedCall> calls_;
    std::vector<DrawnLine> lines_;
    std::vector<DrawnText> texts_;
    std::vector<DrawnRect> rects_;
    std::vector<DrawnArea> areas_;
    Color pen_color_ = kBlack;
    Color brush_color_ = kWhite;
    Color font_color_ = kBlack;
    PenStyle pen_style_ = PenStyle::Solid;
    int pen_width_ = 1;
    int pen_x_ = 0, pen_y_ = 0;
};

}  // namespace korvanel
