#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// What the graph needs from a drawing surface. The window's canvas, the Cairo
// renderer and the recording canvas of the tests all implement it, so the
// drawing logic never sees a toolkit.
namespace korvanel {

// A colour as the toolkit stores it: red in the lowest byte, then green, then
// blue (RGB FF0000 is 0x0000FF).
using Color = std::uint32_t;

constexpr Color ColorFromRgb(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}
constexpr std::uint8_t RedOf(Color c) { return static_cast<std::uint8_t>(c & 0xFFu); }
constexpr std::uint8_t GreenOf(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFFu); }
constexpr std::uint8_t BlueOf(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFFu); }

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

// A corner of a shaded area: the centre of pixel (x, y).
struct CanvasPoint {
    int x = 0, y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// Clear draws nothing: LineTo then only moves the pen, and a rectangle gets
// no outline.
enum class PenStyle { Solid, Clear };

// Coordinates are pixels, x to the right, y downwards; a point names the
// pixel whose top-left corner it is. Lines are one pixel wide unless the pen
// width says otherwise, and cover both end pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void SetPenColor(Color c) = 0;
    virtual void SetPenStyle(PenStyle s) = 0;
    // Lines drawn from now on, in pixels (1 at the start). A line of width w
    // covers, for each pixel of the one-pixel line, the w x w square of pixels
    // with that pixel at its top-left: a horizontal line w rows high, a
    // vertical one w columns wide. Rectangle outlines stay one pixel wide.
    virtual void SetPenWidth(int width) = 0;
    // While on, one-pixel solid lines may be drawn by a quicker
    // approximation: a one-pixel line through the same end pixels, each
    // segment covering both of them, whose pixels may differ from the exact
    // drawing next to sharp turns and where segments meet. For many traces
    // drawn at once, where the drawing time shows; off at the start, and a
    // canvas without such a way draws exactly either way.
    virtual void SetDraftLines(bool /*on*/) {}
    virtual void SetBrushColor(Color c) = 0;
    virtual void SetFontColor(Color c) = 0;
    // Fills the pixels x1 .. x2-1, y1 .. y2-1 with the brush and outlines
    // that area's border pixels with the pen.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Draws from the pen position to (x, y) and leaves the pen there.
    virtual void LineTo(int x, int y) = 0;
    // Writes `text` in the font colour with its top-left corner at (x, y).
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Shades the polygon through `corners` (closed back to the first) with
    // `color` at `opacity`, from 0 (nothing) to 1 (solid), over what is
    // drawn: grid lines and traces beneath still show through. No outline;
    // pen, brush and their position stay as they were.
    virtual void ShadeArea(std::span<const CanvasPoint> corners, Color color, double opacity) = 0;
    // The pixels `text` takes across when written with TextOut, and the
    // height of one line of text: what a box around text is sized by.
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight() = 0;
};

}  // namespace korvanel
