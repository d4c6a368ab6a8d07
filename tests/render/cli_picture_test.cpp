#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pixels.h"

// The graph as korvanel-cli draws it into files, read back pixel by pixel.
namespace korvanel {
namespace {

using test::PixelRgb;

class CliPicture : public ::testing::Test {
protected:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("korvanel_picture_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the program; returns its standard output, or fails the test.
    std::string Run(const std::string& args) {
        FILE* p = popen((std::string(KORVANEL_CLI) + " " + args).c_str(), "r");
        EXPECT_NE(p, nullptr);
        if (!p) return {};
        std::string out;
        std::array<char, 65536> buf{};
        std::size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        const int st = pclose(p);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << args;
        return out;
    }

    struct Png {
        cairo_surface_t* s;
        explicit Png(const std::filesystem::path& f) : s(cairo_image_surface_create_from_png(f.c_str())) {}
        ~Png() { cairo_surface_destroy(s); }
        std::uint32_t At(int x, int y) const { return PixelRgb(s, x, y); }
    };
};

const std::vector<int> kFrequencyX{30,  124, 179, 219, 249, 274, 295, 313, 329, 343, 438, 493, 532, 562, 587, 608,
                                   626, 642, 657, 751, 806, 845, 876, 900, 921, 940, 956, 970};
const std::vector<int> kValueY{675, 609, 542, 476, 409, 342, 276, 209, 143, 76, 9};

TEST_F(CliPicture, DefaultGridOnBlack) {
    const auto file = dir_ / "grid.png";
    Run("--range 1-1000 --png " + file.string());
    const Png png(file);
    ASSERT_EQ(cairo_surface_status(png.s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png.s), 1000);
    ASSERT_EQ(cairo_image_surface_get_height(png.s), 700);

    for (int x : kFrequencyX) {
        for (int y : {9, 100, 300, 500, 675}) EXPECT_EQ(png.At(x, y), 0xFFFFFFu) << x << "," << y;
        // No smear into the neighbouring columns.
        EXPECT_EQ(png.At(x - 1, 300), 0u) << x;
        EXPECT_EQ(png.At(x + 1, 300), 0u) << x;
    }
    for (int y : kValueY) {
        for (int x : {30, 100, 600, 970}) EXPECT_EQ(png.At(x, y), 0xFFFFFFu) << x << "," << y;
        EXPECT_EQ(png.At(600, y - 1), 0u) << y;
        if (y < 675) {
            EXPECT_EQ(png.At(600, y + 1), 0u) << y;
        }
    }
    // Black inside and outside the plot area; the surface outlined in white.
    for (auto [x, y] : {std::pair{1, 1}, {500, 300}, {985, 300}, {15, 690}, {500, 697}}) {
        EXPECT_EQ(png.At(x, y), 0u) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{0, 0}, {999, 350}, {500, 699}, {0, 699}}) {
        EXPECT_EQ(png.At(x, y), 0xFFFFFFu) << x << "," << y;
    }
    // Labels: white ink in the amplitude label column left of the plot.
    int label_ink = 0;
    for (int y = 0; y < 700; ++y) {
        for (int x = 3; x < 28; ++x) label_ink += png.At(x, y) == 0xFFFFFFu;
    }
    EXPECT_GT(label_ink, 100);
}

// The Spl trace in red (RGB FF0000) on the points the default scales give:
// y = 675 - round(amplitude / 100 * 666), clamped to the plot area.
TEST_F(CliPicture, TraceWhereTheDefaultScalesPutIt) {
    const auto file = dir_ / "spl.png";
    const std::string csv = Run("--range 1-1000 --show Spl --csv - --png " + file.string());
    std::vector<std::vector<std::string>> rows;
    std::stringstream ss(csv);
    for (std::string line; std::getline(ss, line);) {
        std::vector<std::string> cells;
        std::stringstream ls(line);
        for (std::string c; std::getline(ls, c, ',');) cells.push_back(c);
        rows.push_back(cells);
    }
    ASSERT_EQ(rows.size(), 1002u);
    std::size_t col = 0;
    while (col < rows[0].size() && rows[0][col] != "Spl_amp") ++col;
    ASSERT_LT(col, rows[0].size());

    const Png png(file);
    int checked = 0;
    for (int i = 0; i <= 1000; i += 50) {
        const double amp = std::stod(rows[static_cast<std::size_t>(i) + 1][col]);
        const double h = std::nearbyint(std::clamp(amp / 100.0 * 666.0, 0.0, 666.0));
        const int x = 30 + static_cast<int>(std::nearbyint(940.0 * i / 1000.0));
        const int y = 675 - static_cast<int>(h);
        EXPECT_EQ(png.At(x, y), 0xFF0000u) << "sample " << i << " at " << x << "," << y;
        ++checked;
    }
    EXPECT_EQ(checked, 21);
}

TEST_F(CliPicture, WhiteBackgroundAndSvg) {
    const auto png_file = dir_ / "white.png";
    const auto svg_file = dir_ / "white.svg";
    Run("--white --show Spl --png " + png_file.string() + " --svg " + svg_file.string());
    const Png png(png_file);
    EXPECT_EQ(png.At(500, 300), 0xFFFFFFu);
    EXPECT_EQ(png.At(313, 300), 0u);
    EXPECT_EQ(png.At(600, 409), 0u);

    std::ifstream in(svg_file);
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("viewBox=\"0 0 1000 700\""), std::string::npos);
    EXPECT_NE(text.find("rgb(100%,0%,0%)"), std::string::npos);  // the red trace
    EXPECT_NE(text.find("</svg>"), std::string::npos);
}

// Pixels where two pictures of the graph differ, as (x, y, colour in the second).
std::vector<std::array<std::uint32_t, 3>> Differences(cairo_surface_t* a, cairo_surface_t* b) {
    std::vector<std::array<std::uint32_t, 3>> diff;
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1000; ++x) {
            const std::uint32_t pb = PixelRgb(b, x, y);
            if (PixelRgb(a, x, y) != pb) diff.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), pb});
        }
    }
    return diff;
}

// The reference is the design of its file alone: --set changes only the live
// design, so with Vbx changed the reference shows beside the live curves, in
// their colours halved toward the background. Of the same design it lies
// exactly under them, in every range and with every switch.
TEST_F(CliPicture, ReferenceDesignUnderTheLiveCurves) {
    const std::string defaults = (dir_ / "defaults.param").string();
    Run("--write-param " + defaults);
    const std::string live = "--range 10-1000 --zobel --lowup --set Vbx=12 --show Spl ";
    Run(live + "--png " + (dir_ / "live.png").string());
    Run(live + "--reference " + defaults + " --png " + (dir_ / "ref.png").string() + " --svg " +
        (dir_ / "ref.svg").string());
    const Png plain(dir_ / "live.png"), with_ref(dir_ / "ref.png");
    const auto diff = Differences(plain.s, with_ref.s);
    EXPECT_GT(diff.size(), 200u);
    for (const auto& d : diff) ASSERT_EQ(d[2], 0x800000u) << d[0] << "," << d[1];
    std::ifstream in(dir_ / "ref.svg");
    std::stringstream svg;
    svg << in.rdbuf();
    EXPECT_NE(svg.str().find("rgb(50.196"), std::string::npos);

    Run("--white --show Spl --png " + (dir_ / "white.png").string());
    Run("--white --show Spl --set Vbx=12 --reference " + defaults + " --png " + (dir_ / "white_ref.png").string());
    const Png white(dir_ / "white.png"), white_ref(dir_ / "white_ref.png");
    int blended = 0;
    for (const auto& d : Differences(white.s, white_ref.s)) blended += d[2] == 0xFF8080u;
    EXPECT_GT(blended, 200);

    const std::string same = "--range 10-1000 --zobel --lowup --compensator --show all ";
    Run(same + "--png " + (dir_ / "same.png").string());
    Run(same + "--reference " + defaults + " --png " + (dir_ / "same_ref.png").string());
    const Png same_plain(dir_ / "same.png"), same_ref(dir_ / "same_ref.png");
    EXPECT_TRUE(Differences(same_plain.s, same_ref.s).empty());
}

// Measurements over the graph, 2 pixels wide in their own colours: 50 ohms
// at y 342 (and 343) with its phase of 90° dashed at y 275, 80 dB at y 142
// without a phase.
TEST_F(CliPicture, MeasurementsInTheirColours) {
    const auto zma = dir_ / "woofer.zma";
    const auto frd = dir_ / "mic.frd";
    std::ofstream(zma) << "1 50 90\n1000 50 90\n";
    std::ofstream(frd) << "1 80\n1000 80\n";
    const auto file = dir_ / "measured.png";
    Run("--measurement " + zma.string() + " --measurement " + frd.string() + " --png " + file.string());
    const Png png(file);
    constexpr std::uint32_t kOrange = 0xFF8000, kBlue = 0x4080FF;
    for (int x : {30, 300, 970, 971}) {
        EXPECT_EQ(png.At(x, 342), kOrange) << x;
        EXPECT_EQ(png.At(x, 343), kOrange) << x;
        EXPECT_EQ(png.At(x, 142), kBlue) << x;
        EXPECT_EQ(png.At(x, 143), kBlue) << x;
    }
    EXPECT_NE(png.At(300, 341), kOrange);
    EXPECT_NE(png.At(300, 344), kOrange);
    EXPECT_EQ(png.At(45, 275), kOrange);
    EXPECT_EQ(png.At(45, 276), kOrange);
    EXPECT_NE(png.At(35, 275), kOrange);
    int blue_elsewhere = 0;
    for (int x = 30; x <= 971; ++x) {
        for (int y = 9; y <= 676; ++y) blue_elsewhere += (y < 142 || y > 143) && png.At(x, y) == kBlue;
    }
    EXPECT_EQ(blue_elsewhere, 0);
}

// The extra curves drawn 2 pixels wide where their values put them: the
// group delay in sienna, Max SPL in the colour of the limit that binds (Xmax
// in crimson at 1 Hz), and the legend's box naming it.
TEST_F(CliPicture, ExtraCurvesAtTheirValues) {
    const auto csv = dir_ / "extra.csv";
    const auto file = dir_ / "extra.png";
    Run("--limit Xmax=4 --limit Pe=60 --export all=" + csv.string() + " --show MaxSpl,GroupDelay --png " + file.string());
    std::ifstream in(csv);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    std::vector<std::string> cells;
    std::stringstream row(first);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    std::vector<std::string> names;
    std::stringstream head(header);
    for (std::string name; std::getline(head, name, ',');) names.push_back(name);
    const auto value = [&](const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        EXPECT_NE(at, names.end()) << name;
        return std::stod(cells.at(static_cast<std::size_t>(at - names.begin())));
    };
    ASSERT_EQ(cells.at(static_cast<std::size_t>(std::find(names.begin(), names.end(), "MaxSpl_limit") - names.begin())),
              "Xmax");
    // The default amplitude scale: 0 to 100 over the plot's 666 rows.
    const auto row_of = [](double v) { return 675 - static_cast<int>(std::lround(v * 6.66)); };
    const Png png(file);
    constexpr std::uint32_t kSienna = 0x904020, kCrimson = 0xE6194B;
    const int delay_y = row_of(value("GroupDelay_ms")), spl_y = row_of(value("MaxSpl_dB"));
    EXPECT_EQ(png.At(30, delay_y), kSienna);
    EXPECT_EQ(png.At(30, delay_y + 1), kSienna);
    EXPECT_EQ(png.At(30, spl_y), kCrimson);
    EXPECT_EQ(png.At(30, spl_y + 1), kCrimson);
    int legend_crimson = 0;
    for (int x = 700; x <= 970; ++x) {
        for (int y = 640; y <= 675; ++y) legend_crimson += png.At(x, y) == kCrimson;
    }
    EXPECT_GT(legend_crimson, 20);  // the swatch and the name "Xmax"
}

}  // namespace
}  // namespace korvanel
