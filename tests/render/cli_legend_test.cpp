#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pixels.h"

// korvanel-cli --legend: the graph window's legend over the pictures, and
// nothing else changed.
namespace korvanel {
namespace {

using test::PixelRgb;

class CliLegend : public ::testing::Test {
protected:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("korvanel_legend_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Run(const std::string& args) {
        const int st = std::system((std::string(KORVANEL_CLI) + " " + args).c_str());
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << args;
    }
    std::string Read(const std::filesystem::path& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

// Spl near the top at about 90 dB and its phase in the middle: the legend
// lies in a free corner, its swatch and name in Spl's red; every pixel
// outside its box is as without it.
TEST_F(CliLegend, LegendInAFreeCornerInTheCurvesColours) {
    const std::string args = "--range 1-1000 --show Spl,Zspkr ";
    Run(args + "--png " + (dir_ / "plain.png").string() + " --svg " + (dir_ / "plain.svg").string());
    Run(args + "--legend --png " + (dir_ / "legend.png").string() + " --svg " + (dir_ / "legend.svg").string());
    cairo_surface_t* plain = cairo_image_surface_create_from_png((dir_ / "plain.png").c_str());
    cairo_surface_t* legend = cairo_image_surface_create_from_png((dir_ / "legend.png").c_str());
    ASSERT_EQ(cairo_image_surface_get_width(legend), 1000);
    ASSERT_EQ(cairo_image_surface_get_height(legend), 700);
    int left = 1000, right = -1, top = 700, bottom = -1;
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1000; ++x) {
            if (PixelRgb(plain, x, y) == PixelRgb(legend, x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // The box, framed in white, 6 pixels inside two edges of the plot (30..970 x 9..675).
    ASSERT_GE(right, 0);
    EXPECT_TRUE(left == 36 || right == 963) << left << ".." << right;
    EXPECT_TRUE(top == 15 || bottom == 668) << top << ".." << bottom;
    EXPECT_LT(right - left, 400);
    EXPECT_LT(bottom - top, 100);
    EXPECT_EQ(PixelRgb(legend, left, (top + bottom) / 2), 0xFFFFFFu);
    int red = 0, magenta = 0;
    for (int y = top + 1; y < bottom; ++y) {
        for (int x = left + 1; x < right; ++x) {
            red += PixelRgb(legend, x, y) == 0xFF0000u;
            magenta += PixelRgb(legend, x, y) == 0xFF00FFu;
        }
    }
    EXPECT_GT(red, 28);  // the swatch, 14 x 2, and some of its text
    EXPECT_GT(magenta, 28);
    cairo_surface_destroy(plain);
    cairo_surface_destroy(legend);

    // In the SVG as text (glyphs) in the curves' colours: the header's 17 and the entries' 26 glyphs at least.
    const std::string plain_svg = Read(dir_ / "plain.svg"), legend_svg = Read(dir_ / "legend.svg");
    EXPECT_GE(Count(legend_svg, "<use"), Count(plain_svg, "<use") + 17 + 26);
    EXPECT_EQ(Count(plain_svg, "fill:rgb(100%,0%,0%)"), 0u);
    EXPECT_GE(Count(legend_svg, "fill:rgb(100%,0%,0%)"), 1u);
    EXPECT_GE(Count(legend_svg, "fill:rgb(100%,0%,100%)"), 1u);
}

}  // namespace
}  // namespace korvanel
