/*
 * Checks the JSON text form of a driver in both directions: FormatDriverFile writes it,
 * ParseDriverFile reads it, and CheckDriverValues tells beforehand whether a driver could be read
 * back. Sample supplies a filled-in driver and Parsed turns text into one, so tests can compare
 * whole Driver values. Refusals come from a table that pins the line, part of the reason, and that
 * the caller's driver is left as it was.
 */
#include "core/drivers/driver_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace korvanel {
namespace {

// The quotes in the name and the line break in the note need JSON escapes, so a round trip through
// text tests escaping too.
Driver Sample() {
    Driver d;
    d.name = "W 18/5 \"Pro\"";
    d.maker = "Acme";
    d.note = "line one\nline two";
    d.Sd = 0.0466;
    d.Bl = 10.5;
    d.Re = 2.6;
    d.Le = 0.00083;
    d.Cms = 0.00065;
    d.Mms = 0.135;
    d.Rms = 2.88;
    d.Xmax = 5;
    d.Pe = 120;
    return d;
}

// A failed parse is reported with EXPECT_TRUE because ASSERT_TRUE cannot be used in a function
// that returns a value.
Driver Parsed(const std::string& text) {
    Driver d;
    int line = -1;
    std::string reason;
    EXPECT_TRUE(ParseDriverFile(text, d, line, reason)) << reason << " at line " << line << " in\n" << text;
    return d;
}

TEST(DriverFileTest, WritesKeysInFixedOrderIndentedWithFinalNewline) {
    Driver d = Sample();
    // An empty note and a zero Pe are left out of the text, so neither has a line below. A whole
    // double keeps its decimal point: an Xmax of 5 is written as 5.0.
    d.note.clear();
    d.Pe = 0;
    EXPECT_EQ(FormatDriverFile(d),
              "{\n"
              "  \"korvanel-driver\": 1,\n"
              "  \"name\": \"W 18/5 \\\"Pro\\\"\",\n"
              "  \"maker\": \"Acme\",\n"
              "  \"Sd_m2\": 0.0466,\n"
              "  \"Bl_NA\": 10.5,\n"
              "  \"Re_ohm\": 2.6,\n"
              "  \"Le_H\": 0.00083,\n"
              "  \"Cms_m_per_N\": 0.00065,\n"
              "  \"Mms_kg\": 0.135,\n"
              "  \"Rms_kg_per_s\": 2.88,\n"
              "  \"Xmax_mm\": 5.0\n"
              "}\n");
}

// Every value must come back as the very double: a driver saved and opened
// again is the same driver, however its values were computed.
TEST(DriverFileTest, EveryDoubleReadsBackBitForBit) {
    // Values at the edges of printing and parsing: subnormals, the largest double, and literals
    // that must round. 9007199254740993 is 2^53 + 1, which no double holds, so it is already
    // 9007199254740992 when stored.
    const double awkward[] = {0.1 + 0.2,
                              1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min() / 3,
                              28.284271247461902,
                              0.12345678901234567,
                              9007199254740993.0,
                              std::numeric_limits<double>::max(),
                              1.0 / 3,
                              2.0 / 3 * 1e-7,
                              5e-324,
                              1e23,
                              0.0};
    for (const double v : awkward) {
        Driver d = Sample();
        d.Sd = d.Bl = d.Re = d.Le = d.Cms = d.Mms = d.Rms = d.Xmax = d.Pe = v;
        const Driver back = Parsed(FormatDriverFile(d));
        for (const double got : {back.Sd, back.Bl, back.Re, back.Le, back.Cms, back.Mms, back.Rms, back.Xmax, back.Pe}) {
            // Comparing bits also tells 0.0 from -0.0, which == would not.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(v)) << v;
        }
        EXPECT_EQ(back, d);
    }
}

TEST(DriverFileTest, ReadsWhatAPersonWritesByHand) {
    // Any key order, whole numbers, exponents, escapes in keys and texts, no optional keys.
    const Driver d = Parsed(
        "{ \"name\": \"H\\u00e4nd\", \"korvanel-driver\": 1, \"Sd_m2\": 5e-2, \"Bl_NA\": 8, \"Re\\u005fohm\": 6,\n"
        "  \"Le_H\": 1E-3, \"Cms_m_per_N\": 0.001, \"Mms_kg\": 0.02, \"Rms_kg_per_s\": 1}");
    // maker, note, Xmax and Pe stay at their defaults, since keys the text omits must leave those.
    // The escaped 005f is an underscore, so that key reads as Re_ohm.
    Driver want;
    want.name = "H\xc3\xa4nd";
    want.Sd = 0.05;
    want.Bl = 8;
    want.Re = 6;
    want.Le = 0.001;
    want.Cms = 0.001;
    want.Mms = 0.02;
    want.Rms = 1;
    EXPECT_EQ(d, want);
}

struct Refusal {
    const char* text;
    int line;
    const char* reason_part;
};

TEST(DriverFileTest, RefusesWithLineAndReasonAndLeavesTheDriver) {
    const std::string ok_tail =
        "  \"Sd_m2\": 0.05,\n  \"Bl_NA\": 8,\n  \"Re_ohm\": 6,\n  \"Le_H\": 0.001,\n"
        "  \"Cms_m_per_N\": 0.001,\n  \"Mms_kg\": 0.02,\n  \"Rms_kg_per_s\": 1\n}\n";
    const std::string head = "{\n  \"korvanel-driver\": 1,\n  \"name\": \"x\",\n";
    // The NUL case gives its length, 12, because a string built from the bare literal would stop
    // at the NUL and leave a plain {}.
    const std::vector<std::pair<std::string, Refusal>> cases = {
        {"", {"", 1, "not JSON"}},
        {"{\"name\": \"\xff\"}", {"", 1, "not JSON"}},
        {"{\n  \"name\": \"x\",\n  oops\n}", {"", 3, "not JSON"}},
        {"[1, 2]", {"", 1, "not a JSON object"}},
        {std::string("{}\n\0 garbage", 12), {"", 2, "NUL"}},
        {head + "  \"bad\\nkey\": 1,\n" + ok_tail, {"", 4, "unknown key \"bad\\nkey\""}},
        {"{\n  \"name\": \"x\"\n}", {"", 1, "korvanel-driver"}},
        {"{\n  \"korvanel-driver\": 2,\n  \"name\": \"x\"\n}", {"", 2, "newer"}},
        {"{\n  \"korvanel-driver\": \"1\"\n}", {"", 2, "whole number"}},
        {"{\n  \"korvanel-driver\": 0\n}", {"", 2, "whole number"}},
        {head + "  \"colour\": \"red\",\n" + ok_tail, {"", 4, "unknown key \"colour\""}},
        {head + "  \"name\": \"y\",\n" + ok_tail, {"", 4, "twice"}},
        {"{\n  \"korvanel-driver\": 1,\n  \"name\": \"\",\n" + ok_tail, {"", 3, "name is empty"}},
        {"{\n  \"korvanel-driver\": 1,\n  \"name\": 7,\n" + ok_tail, {"", 3, "must be text"}},
        {head + "  \"maker\": null,\n" + ok_tail, {"", 4, "must be text"}},
        {head + "  \"Xmax_mm\": -1,\n" + ok_tail, {"", 4, "Xmax_mm"}},
        {head + "  \"Pe_W\": \"100\",\n" + ok_tail, {"", 4, "Pe_W"}},
        {head + "  \"Pe_W\": 1e999,\n" + ok_tail, {"", 4, "out of range"}},
        {head + "  \"Sd_m2\": 0.05\n}\n", {"", 1, "missing \"Bl_NA\""}},
        {head + ok_tail + "trailing", {"", 12, "not JSON"}},
    };
    for (const auto& [text, want] : cases) {
        Driver d = Sample();
        int line = -1;
        std::string reason;
        EXPECT_FALSE(ParseDriverFile(text, d, line, reason)) << text;
        EXPECT_EQ(line, want.line) << text << "\n" << reason;
        EXPECT_NE(reason.find(want.reason_part), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        // Parsing started from a filled driver, so a partly written result would show here.
        EXPECT_EQ(d, Sample());
    }
}

// Each refused value has a counterpart on the reading side: JSON has no NaN, the parser rejects a
// negative number, and bytes that are not UTF-8 make the text fail as not JSON.
TEST(DriverFileTest, CheckRefusesWhatCouldNotReadBack) {
    std::string reason;
    EXPECT_TRUE(CheckDriverValues(Sample(), reason));
    Driver nan = Sample();
    nan.Mms = std::numeric_limits<double>::quiet_NaN();
    Driver negative = Sample();
    negative.Re = -1;
    Driver bad_text = Sample();
    bad_text.maker = "\xff\xfe";
    for (const Driver& d : {nan, negative, bad_text}) {
        EXPECT_FALSE(CheckDriverValues(d, reason));
        EXPECT_FALSE(reason.empty());
    }
}

}  // namespace
}  // namespace korvanel
