#pragma once
#include <cstdint>

// One-pixel lines written straight into 32-bit pixel rows: the quick way to
// draw many short solid segments, which a vector stroker spends most of its
// time tessellating.
namespace korvanel::render {

// Rows of 32-bit pixels and the rectangle of them that may be written.
struct PixelRows {
    std::uint32_t* data = nullptr;
    int stride = 0;  // pixels from one row to the next
    // Writable pixels: x in left .. right - 1, y in top .. bottom - 1, all
    // within the rows.
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Writes `pixel` on the one-pixel line from (x0, y0) to (x1, y1), both end
// pixels included: one pixel per step along the longer axis, the other axis
// at the line's position rounded to the nearest pixel (halves away from the
// start), and only where it lies within the writable rectangle. Any int
// coordinates are safe; the time taken is bounded by the rectangle's size.
void DrawRasterLine(const PixelRows& rows, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                    std::uint32_t pixel);

}  // namespace korvanel::render
