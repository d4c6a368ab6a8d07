// korvanel-cli --time: the rows it writes, and its refusals, after which
// nothing at all is written.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/sound_fixture.h"
#include "support/temp_dir.h"

namespace {

using korvanel::testing::Lines;
using korvanel::testing::ReadBytes;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;

// `header` has to come in empty, since that is what marks the first line as not yet read; a header
// left from another file would send the title line to std::stod, which throws on a word. An empty
// cell between two commas throws as well, instead of reading as 0.
std::vector<std::vector<double>> Rows(const std::string& csv, std::string& header) {
    std::vector<std::vector<double>> rows;
    for (const std::string& line : Lines(csv)) {
        if (header.empty()) {
            header = line;
            continue;
        }
        std::vector<double> row;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) row.push_back(std::stod(cell));
        rows.push_back(row);
    }
    return rows;
}

TEST(CliTime, ExportsOneRowPerSampleWithTheStagesSwitchedIn) {
    TempDir dir;
    const auto r = RunCli("--time step --rate 1000 --duration 0.05 --lowup --export-time " + dir / "s.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string header;
    const auto rows = Rows(ReadBytes(dir / "s.csv"), header);
    EXPECT_EQ(header, "t_s,Vin_V,Vlowup_V,AmpV_V,AmpI_A,ConeVelocity_m_s,SpeakerX_m,Pressure_Pa");
    // 0.05 s at 1000 Hz is 50 steps, and both ends count: rows at 0, 1, ... 50 ms make 51.
    ASSERT_EQ(rows.size(), 51u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Compared without a tolerance: the written time must read back as the very double that k
        // / 1000.0 gives, which a running sum of 0.001 could miss.
        EXPECT_EQ(rows[k][0], static_cast<double>(k) / 1000.0);
        EXPECT_EQ(rows[k][1], 2.0);           // the default InputLevel from t = 0 on
        EXPECT_EQ(rows[k][2], rows[k][3]);    // the last stage drives the amplifier
    }
    EXPECT_EQ(rows[0][6], 0.0);  // the cone starts at rest
}

// A stereo file at its own rate: the mean of its channels, full scale
// InputLevel, times --level; every signal scales with it.
TEST(CliTime, PlaysASoundFileAtItsRateAndLevel) {
    TempDir dir;
    std::vector<double> frames;
    // 300 frames at 3000 Hz are 0.1 s, or six periods of 60 Hz. The channels are interleaved with
    // peaks of 0.8 and 0.4, so their mean peaks at 0.6 and Vin at 1.2 V.
    for (int k = 0; k < 300; ++k) {
        const double v = std::sin(2.0 * 3.141592653589793 * 60.0 * k / 3000.0);
        frames.push_back(0.8 * v);
        frames.push_back(0.4 * v);
    }
    frames[0] = frames[1] = 0.0;
    ASSERT_TRUE(korvanel::testing::WriteSound(dir / "a.wav", korvanel::testing::kWavFloat, 3000, 2, frames));
    const auto a = RunCli("--time file:" + dir / "a.wav" + " --export-time " + dir / "a.csv");
    const auto b = RunCli("--time file:" + dir / "a.wav" + " --level -6 --export-time " + dir / "b.csv");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    std::string ha, hb;
    const auto ra = Rows(ReadBytes(dir / "a.csv"), ha), rb = Rows(ReadBytes(dir / "b.csv"), hb);
    ASSERT_EQ(ra.size(), 300u);
    const double g = std::pow(10.0, -6.0 / 20.0);
    for (std::size_t k = 0; k < ra.size(); ++k) {
        EXPECT_DOUBLE_EQ(ra[k][0], static_cast<double>(k) / 3000.0);
        // The first 2.0 is the InputLevel, the last turns the sum of the channels into their mean;
        // 1e-7 leaves room for rounding in the stored samples.
        EXPECT_NEAR(ra[k][1], 2.0 * (frames[2 * k] + frames[2 * k + 1]) / 2.0, 1e-7);
        // Column 0 is the time, which the level must not scale. -6 dB makes g about 0.501; the
        // fixed 1e-12 covers values at or near 0, where the relative part vanishes.
        for (std::size_t c = 1; c < ra[k].size(); ++c) EXPECT_NEAR(rb[k][c], g * ra[k][c], 1e-12 + 1e-12 * std::abs(ra[k][c]));
    }
}

// How many pixels of the picture have exactly the colour 0xRRGGBB.
int PixelsOf(const std::string& png, std::uint32_t rgb) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    // -1 stands for a picture that could not be read. It fails both the "more than 300" and the
    // "exactly 0" checks below, where a 0 would let a missing picture pass for one without the
    // colour.
    int n = -1;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        n = 0;
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
            // Rows lie `stride` bytes apart, which may be more than four bytes a pixel; the mask
            // drops the top byte, alpha or unused, from each 32-bit pixel.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < cairo_image_surface_get_width(s); ++x) n += (row[x] & 0xFFFFFFu) == rgb ? 1 : 0;
        }
    }
    cairo_surface_destroy(s);
    return n;
}

// The pictures draw the signals asked for in the matching curves' colours,
// Pressure and SpeakerX when none are named; a stage switched out is left out.
TEST(CliTime, PicturesShowTheChosenSignalsInTheCurvesColours) {
    TempDir dir;
    const std::uint32_t spl = 0xFF0000, speaker_x = 0x707000, low_up = 0x208000, amp_i = 0x7000B0;
    struct Case {
        std::string args;
        std::vector<std::uint32_t> drawn, not_drawn;
    };
    // The second case names Vcomp with no compensator switched in: the run must still succeed and
    // draw the other two.
    const Case cases[] = {
        {"--time burst:40:4 --duration 0.3", {spl, speaker_x}, {low_up, amp_i}},
        {"--time step --duration 0.2 --lowup --white --show-time Vlowup,AmpI,Vcomp", {low_up, amp_i}, {spl, speaker_x}},
    };
    for (const Case& c : cases) {
        const auto r = RunCli(c.args + " --png-time " + dir / "t.png" + " --svg-time " + dir / "t.svg");
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        // Blended edge pixels of a line do not match exactly, so the count is of its solid core;
        // more than 300 means a curve rather than a few stray pixels.
        for (std::uint32_t rgb : c.drawn) EXPECT_GT(PixelsOf(dir / "t.png", rgb), 300) << c.args << " " << rgb;
        for (std::uint32_t rgb : c.not_drawn) EXPECT_EQ(PixelsOf(dir / "t.png", rgb), 0) << c.args << " " << rgb;
        EXPECT_NE(ReadBytes(dir / "t.svg").find("<svg"), std::string::npos);
    }
}

// Usage errors exit 2, a file that is not sound 1; either way nothing is
// written and nothing printed.
TEST(CliTime, RefusalsWriteNothing) {
    TempDir dir;
    korvanel::testing::WriteBytes(dir / "text.wav", "Sd 466\n");
    // a.wav is not there either, yet --rate with it exits 2 and not 1: options are judged before
    // the file is opened. The trailing comma of `Pressure,` leaves an empty last name, refused
    // like an unknown one.
    const struct {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--time sine", 2, "unknown signal 'sine'"},
        {"--time burst:0:3", 2, "frequency above 0"},
        {"--time burst:50:0", 2, "whole number of cycles"},
        {"--time burst:50:2.5", 2, "whole number of cycles"},
        {"--time step --rate 0", 2, "--rate"},
        {"--time step --rate -48000", 2, "--rate"},
        {"--time step --duration 600.5", 2, "--duration"},
        {"--time step --show-time Spl", 2, "unknown signal name 'Spl'"},
        {"--time step --show-time Pressure,", 2, "unknown signal name ''"},
        {"--time file:" + dir / "a.wav" + " --rate 8000", 2, "own rate"},
        {"--time file:" + dir / "missing.wav", 1, "missing.wav"},
        {"--time file:" + dir / "text.wav", 1, "not a sound file"},
    };
    for (const auto& c : cases) {
        // Each run also asks for outputs unrelated to the signal, so a refusal has to come before
        // the first of them is written.
        const auto r = RunCli(c.args + " --time-headroom --export-time " + dir / "t.csv" + " --csv " + dir / "c.csv" +
                              " --write-param " + dir / "w.param" + " --svg-time " + dir / "t.svg");
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        for (const char* f : {"t.csv", "c.csv", "w.param", "t.svg"}) EXPECT_FALSE(std::filesystem::exists(dir / f)) << c.args;
    }
    const auto r = RunCli("--export-time " + dir / "t.csv");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("need --time"), std::string::npos) << r.err;
    const auto lone = RunCli("--time step --show-time AmpV --export-time " + dir / "t.csv");
    EXPECT_EQ(lone.status, 2);
    EXPECT_NE(lone.err.find("give one of them"), std::string::npos) << lone.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "t.csv"));
}

}  // namespace
