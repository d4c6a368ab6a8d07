#pragma once
#include <cairo.h>

#include <cstdint>

// Reading back rendered pictures: the RGB of one pixel as 0xRRGGBB.
namespace korvanel::test {

inline std::uint32_t PixelRgb(cairo_surface_t* image, int x, int y) {
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    return row[x] & 0xFFFFFFu;
}

}  // namespace korvanel::test
