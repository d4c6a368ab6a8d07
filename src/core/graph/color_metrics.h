#pragma once
#include "core/graph/canvas.h"

// How far apart two colours look and how well one shows on another: what
// the graph's fixed colours are chosen by, so that no two traces pass for
// each other and every trace shows on both backgrounds.
namespace korvanel {

// The CIE76 colour difference (Euclidean distance in CIELAB, sRGB with the
// D65 white): 0 for the same colour, 100 from black to white; about 2 is
// just noticeable side by side, 20 and more reads as another colour.
double ColorDifference(Color a, Color b);

// The contrast ratio of the relative luminances, (L1 + 0.05) / (L2 + 0.05)
// with L1 the lighter: 1 for the same luminance, 21 from black to white.
double ContrastRatio(Color a, Color b);

}  // namespace korvanel
