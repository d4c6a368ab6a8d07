#pragma once
#include <string>

// The kind of picture file a name asks for.
namespace korvanel {

enum class PictureFormat { Png, Svg };

// ".svg" (any case) asks for SVG and ".png" for PNG; a name with neither
// gets ".png" appended.
std::string PictureFileName(const std::string& path, PictureFormat& format);

}  // namespace korvanel
