/*
 * Checks how measurement text becomes a Measurement, in three layers: the kind taken from the
 * path, the parser fed with strings, and the reader fed with real files in a temporary directory.
 * Most of it is tables of cases run through one loop. A success is compared with the expected
 * columns; a failure must fill the FileError with message, path, line and detail and leave the
 * caller's Measurement untouched, which the sentinel helpers verify.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/files/file_error.h"
#include "core/measure/measurement_file.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

using testing::TempDir;
using testing::WriteBytes;
using V = std::vector<double>;

constexpr MeasurementKind kOhms = MeasurementKind::Impedance;
constexpr MeasurementKind kDb = MeasurementKind::Response;

// What a failed read must leave behind: the caller's measurement as it was.
Measurement Sentinel() { return Measurement{kOhms, "before", {1, 2}, {3, 4}, {5, 6}}; }

// Compared field by field, so a failure shows which part was overwritten, and `what` shows in
// which case.
void ExpectSentinel(const Measurement& m, const std::string& what) {
    const Measurement s = Sentinel();
    EXPECT_EQ(m.kind, s.kind) << what;
    EXPECT_EQ(m.name, s.name) << what;
    EXPECT_EQ(m.freq, s.freq) << what;
    EXPECT_EQ(m.value, s.value) << what;
    EXPECT_EQ(m.phase, s.phase) << what;
}

// Only the last extension of the last path component counts, in either letter case. So
// "woofer.zma.txt" is a response, and so is "/data/box.zma/", whose last component is empty; a
// bare "zma" has no extension at all.
TEST(MeasurementKindTest, ImpedanceOnlyForTheZmaExtensionOfTheFileName) {
    const struct {
        const char* path;
        MeasurementKind kind;
    } cases[] = {
        {"woofer.zma", kOhms},   {"/data/Woofer.ZMA", kOhms}, {"a.ZmA", kOhms},
        {"woofer.frd", kDb},     {"woofer.txt", kDb},         {"zma", kDb},
        {"woofer.zma.txt", kDb}, {"/data/box.zma/x.frd", kDb}, {"/data/box.zma/", kDb},
    };
    for (const auto& c : cases) EXPECT_EQ(MeasurementKindOf(c.path), c.kind) << c.path;
}

// The comma has two roles: in "20,5;7,12;-3,4" it is the decimal mark and gives 20.5, 7.12 and
// -3.4, while in "100, -3.5, 10," it separates fields. Text before the first data row is passed
// over, and "1 2 three" belongs to it because one field is no number. A file with two columns
// gives an empty phase, and columns after the third are not judged, even "-inf".
TEST(MeasurementParseTest, AcceptedStyles) {
    const struct {
        const char* what;
        const char* path;
        std::string text;
        V freq, value, phase;
    } cases[] = {
        {"REW-like response, star comments, LF", "/m/tweeter.frd",
         "* Measurement data measured by REW\n* Freq(Hz) SPL(dB) Phase(degrees)\n"
         "20.000 85.5 -12.25\n25.5 86.0 -10\n1000 90.125 0\n",
         {20, 25.5, 1000}, {85.5, 86, 90.125}, {-12.25, -10, 0}},
        {"impedance with a header, tabs, no line end at the end", "woofer.zma",
         "Freq(Hz)\tImpedance(ohms)\tPhase(degrees)\n10\t7.5\t20.5\n  20\t\t12.25 \t-45", {10, 20}, {7.5, 12.25},
         {20.5, -45}},
        {"ARTA-like European, semicolons, CRLF", "/m/Woofer.ZMA",
         "Freq;Imp;Phase\r\n20,5;7,12;-3,4\r\n21;7,5;-3\r\n", {20.5, 21}, {7.12, 7.5}, {-3.4, -3}},
        {"European with tabs", "b.zma", "20,5\t7,12\t-3,4\n1e3\t8,25\t1,5e1\n", {20.5, 1000}, {7.12, 8.25},
         {-3.4, 15}},
        {"commas with spaces, a trailing separator", "c.frd", "100, -3.5, 10,\n200 ,-4 , 20\n", {100, 200},
         {-3.5, -4}, {10, 20}},
        {"two columns, every comment style, blank lines", "d.frd",
         "# made by hand\n\n  // sweep\n.5 -1\n\t; note\n\n+2.5E1 -2\n*\n3e2 1E-1\n", {0.5, 25, 300}, {-1, -2, 0.1},
         {}},
        {"CR line ends", "e.zma", "* c\r10 5 1\r20 6 2\r", {10, 20}, {5, 6}, {1, 2}},
        {"byte-order mark right before the data, CRLF", "f.frd", "\xEF\xBB\xBF" "10 1 2\r\n20 3 4\r\n", {10, 20},
         {1, 3}, {2, 4}},
        {"numbers after the third unused", "g.frd", "10 1 2 0.99 -inf\n20;3;4;5;\n", {10, 20}, {1, 3}, {2, 4}},
        {"a header that starts with numbers", "h.frd", "1 2 three\n10 1\n20 2\n", {10, 20}, {1, 2}, {}},
    };
    for (const auto& c : cases) {
        Measurement m;
        FileError err;
        ASSERT_TRUE(ParseMeasurement(c.text, c.path, m, err)) << c.what << ": " << err.UserText();
        EXPECT_EQ(m.kind, MeasurementKindOf(c.path)) << c.what;
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the
        // name.
        EXPECT_EQ(m.name, std::string(c.path).substr(std::string(c.path).rfind('/') + 1)) << c.what;
        // Exact equality is meant: "7,12" has to give the same double as the literal 7.12.
        EXPECT_EQ(m.freq, c.freq) << c.what;
        EXPECT_EQ(m.value, c.value) << c.what;
        EXPECT_EQ(m.phase, c.phase) << c.what;
    }
}

TEST(MeasurementParseTest, RefusalsNameTheLineAndTheReason) {
    const struct {
        const char* what;
        const char* path;
        std::string text;
        int line;
        const char* detail;
    } cases[] = {
        {"text after the data", "a.frd", "hdr\n10 1\nfoo 1\n20 2\n", 3, "not a row of numbers"},
        {"damaged number", "a.frd", "10 1\n20 1x\n", 2, "not a row of numbers"},
        {"empty field", "a.frd", "10;1\n20;;1\n", 2, "not a row of numbers"},
        {"exponent without digits", "a.frd", "10 1\n20 1e\n", 2, "not a row of numbers"},
        {"one number", "a.frd", "* c\n10\n20 1\n", 2, "a row needs a frequency and a value"},
        {"phase missing", "a.frd", "10 1 2\n20 1\n", 2, "the row has no phase, unlike the first row"},
        {"phase where the first row has none", "a.frd", "10 1\n20 1 5\n", 2,
         "the row has a phase, unlike the first row"},
        {"equal frequencies", "a.frd", "10 1\n10 2\n", 2, "frequencies must increase"},
        {"falling frequency after comments, CRLF", "a.frd", "10 1\r\n* c\r\n\r\n5 2\r\n", 4,
         "frequencies must increase"},
        {"falling frequency, CR", "a.frd", "10 1\r\r5 2\r", 3, "frequencies must increase"},
        {"zero frequency", "a.frd", "0 1\n10 2\n", 1, "frequencies must be above 0"},
        {"negative frequency later", "a.frd", "10 1\n-20 2\n", 2, "frequencies must be above 0"},
        {"negative frequency first", "a.frd", "-10 1\n20 2\n", 1, "frequencies must be above 0"},
        {"infinite value", "a.frd", "10 1\n20 Inf\n", 2, "not a finite number"},
        {"NaN phase", "a.frd", "10 1 0\n20 1 nan\n", 2, "not a finite number"},
        {"overflowing frequency", "a.frd", "1e999 1\n", 1, "not a finite number"},
        {"negative impedance", "a.zma", "10 1\n20 -0.5\n", 2, "an impedance cannot be negative"},
        {"empty text", "a.frd", "", 1, "fewer than 2 data rows"},
        {"comments only", "a.frd", "* a\n* b\n", 2, "fewer than 2 data rows"},
        {"one row, blank lines after", "a.frd", "\xEF\xBB\xBF" "10 1\n\n\n", 3, "fewer than 2 data rows"},
        {"header only, CR", "a.frd", "Hz dB\r", 1, "fewer than 2 data rows"},
    };
    for (const auto& c : cases) {
        Measurement m = Sentinel();
        FileError err;
        EXPECT_FALSE(ParseMeasurement(c.text, c.path, m, err)) << c.what;
        EXPECT_EQ(err.message, kInvalidInput) << c.what;
        EXPECT_EQ(err.path, c.path) << c.what;
        EXPECT_EQ(err.line, c.line) << c.what;
        EXPECT_EQ(err.detail, c.detail) << c.what;
        ExpectSentinel(m, c.what);
    }
    // The same negative value is a level in dB, not an impedance.
    Measurement m;
    FileError err;
    EXPECT_TRUE(ParseMeasurement("10 1\n20 -0.5\n", "a.frd", m, err));
    EXPECT_FALSE(ParseMeasurement("10 1\n20 -0.5\n", "/d/a.zma", m, err));
    EXPECT_EQ(err.UserText(), "Invalid input (/d/a.zma, line 2): an impedance cannot be negative");
}

// The frequencies run 1, 2, 3 and so on, which keeps them above 0 and increasing, so only the
// number of rows can cause a refusal.
std::string Rows(std::size_t count) {
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) text += std::to_string(i) + " 1\n";
    return text;
}

TEST(MeasurementParseTest, RowLimit) {
    Measurement m;
    FileError err;
    ASSERT_TRUE(ParseMeasurement("* header\n" + Rows(kMaxMeasurementRows), "a.frd", m, err)) << err.UserText();
    EXPECT_EQ(m.freq.size(), kMaxMeasurementRows);
    EXPECT_EQ(m.freq.back(), static_cast<double>(kMaxMeasurementRows));
    m = Sentinel();
    EXPECT_FALSE(ParseMeasurement("* header\n" + Rows(kMaxMeasurementRows + 1), "a.frd", m, err));
    EXPECT_EQ(err.line, static_cast<int>(kMaxMeasurementRows) + 2);
    EXPECT_EQ(err.detail, "more than 200000 rows");
    ExpectSentinel(m, "too many rows");
}

TEST(MeasurementFileTest, ReadsOnlySmallRegularFiles) {
    TempDir dir;
    WriteBytes(dir / "woofer.zma", "Hz Ohm\n10 6.5\n20 7\n");
    Measurement m;
    FileError err;
    ASSERT_TRUE(ReadMeasurementFile(dir / "woofer.zma", m, err)) << err.UserText();
    EXPECT_EQ(m.kind, kOhms);
    EXPECT_EQ(m.name, "woofer.zma");
    EXPECT_EQ(m.value, (V{6.5, 7}));

    // Nobody writes to this FIFO, so a reader that opened it in the ordinary blocking way would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo.frd").c_str(), 0600), 0);
    // Sparse files: the size counts, not the blocks written.
    WriteBytes(dir / "big.frd", "10 1\n20 2\n");
    ASSERT_EQ(::truncate((dir / "big.frd").c_str(), kMaxMeasurementFileSize + 1), 0);
    WriteBytes(dir / "limit.frd", "10 1\n20 2\n");
    ASSERT_EQ(::truncate((dir / "limit.frd").c_str(), kMaxMeasurementFileSize), 0);
    const struct {
        std::string path;
        const char* message;
        int line;
        const char* detail;
    } cases[] = {
        {dir.path().string(), "Access denied", 0, ""},
        {dir / "fifo.frd", "Access denied", 0, ""},
        {dir / "missing.frd", "File not found", 0, ""},
        {dir / "big.frd", "Invalid input", 0, "larger than 16 MiB"},
        // Read whole: the zero bytes after the data are the third line.
        {dir / "limit.frd", "Invalid input", 3, "not a row of numbers"},
    };
    for (const auto& c : cases) {
        m = Sentinel();
        // Cleared each time, since neighbouring cases expect the same message and a leftover one
        // would hide a reader that sets none.
        err = FileError{};
        EXPECT_FALSE(ReadMeasurementFile(c.path, m, err)) << c.path;
        EXPECT_EQ(err.message, c.message) << c.path;
        EXPECT_EQ(err.path, c.path);
        EXPECT_EQ(err.line, c.line) << c.path;
        EXPECT_EQ(err.detail, c.detail) << c.path;
        ExpectSentinel(m, c.path);
    }
}

}  // namespace
}  // namespace korvanel
