#include "raster_lines.h"

#include <algorithm>
#include <cstdlib>

namespace korvanel::render {

namespace {

__extension__ typedef __int128 Wide;  // products of two coordinate differences, doubled

// The line walked along its longer axis: step i (0 .. n) is at major
// coordinate a0 + sa * i and minor coordinate b0 + sb * round(i * m / n).
// `major_x` tells which axis is x.
void Walk(const PixelRows& rows, bool major_x, std::int64_t a0, std::int64_t b0, std::int64_t sa, std::int64_t sb,
          std::int64_t n, std::int64_t m, std::uint32_t pixel) {
    const std::int64_t a_lo = major_x ? rows.left : rows.top, a_hi = major_x ? rows.right : rows.bottom;
    const std::int64_t b_lo = major_x ? rows.top : rows.left, b_hi = major_x ? rows.bottom : rows.right;
    // The steps whose major coordinate lies within the rectangle.
    std::int64_t first = 0, last = n;
    if (sa > 0) {
        first = std::max(first, a_lo - a0);
        last = std::min(last, a_hi - 1 - a0);
    } else {
        first = std::max(first, a0 - (a_hi - 1));
        last = std::min(last, a0 - a_lo);
    }
    if (first > last) return;
    // The minor offset at `first` and the remainder of 2 i m + n over 2 n.
    std::int64_t k = 0, rest = n;
    if (first > 0) {
        const Wide num = Wide{2} * first * m + n;
        k = static_cast<std::int64_t>(num / (Wide{2} * n));
        rest = static_cast<std::int64_t>(num % (Wide{2} * n));
    }
    const std::int64_t two_n = 2 * n, two_m = 2 * m;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t a = a0 + sa * i, b = b0 + sb * k;
        if (b >= b_lo && b < b_hi) {
            const std::int64_t x = major_x ? a : b, y = major_x ? b : a;
            rows.data[y * rows.stride + x] = pixel;
        } else if (m == 0 || (sb > 0) == (b >= b_hi)) {
            return;  // beside the rectangle for good, or past its far side
        }
        rest += two_m;
        if (rest >= two_n) {
            rest -= two_n;
            ++k;
        }
    }
}

// The same walk for a line with both ends in the rectangle, and so all of
// it: no pixel to test, the steps taken on the pixel pointer. A trace's
// segments are a few pixels long, so the set-up is most of the cost.
void WalkInside(const PixelRows& rows, int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    int dx = x1 - x0, dy = y1 - y0;
    const std::ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -rows.stride : rows.stride;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    const bool major_x = dx >= dy;
    const int n = major_x ? dx : dy, m = major_x ? dy : dx;
    const std::ptrdiff_t major = major_x ? sx : sy, minor = major_x ? sy : sx;
    std::uint32_t* p = rows.data + static_cast<std::ptrdiff_t>(y0) * rows.stride + x0;
    int rest = n;
    for (int i = 0;; ++i) {
        *p = pixel;
        if (i == n) break;  // no step beyond the last pixel, which may be the buffer's
        p += major;
        rest += 2 * m;
        if (rest >= 2 * n) {
            rest -= 2 * n;
            p += minor;
        }
    }
}

}  // namespace

void DrawRasterLine(const PixelRows& rows, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                    std::uint32_t pixel) {
    const auto inside = [&rows](std::int64_t x, std::int64_t y) {
        return x >= rows.left && x < rows.right && y >= rows.top && y < rows.bottom;
    };
    if (inside(x0, y0) && inside(x1, y1)) {
        WalkInside(rows, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), pixel);
        return;
    }
    if (rows.left >= rows.right || rows.top >= rows.bottom) return;
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const std::int64_t adx = std::abs(dx), ady = std::abs(dy);
    const std::int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    if (adx >= ady) {
        Walk(rows, true, x0, y0, sx, sy, adx, ady, pixel);
    } else {
        Walk(rows, false, y0, x0, sy, sx, ady, adx, pixel);
    }
}

}  // namespace korvanel::render
