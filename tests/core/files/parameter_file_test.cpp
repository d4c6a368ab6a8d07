/*
 * Pins down the text form of the 24 parameter values: what FormatParameterFile writes and what
 * ParseParameterFile accepts, refuses and reports. A written line is 24 characters and a line
 * feed, so a file has 600 bytes and the tests cut and join it in steps of 25. DefaultValues()
 * supplies the start-up values and kDefaultFile their text; the reading tests alter that text,
 * parse it and check the values, or the line number a refusal gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/files/parameter_file.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using testing::kInf;

// The file the start-up defaults must give, byte for byte.
const char* const kDefaultFile =
    " 4.6600000000000003E-002\n 1.0500000000000000E+001\n 2.6000000000000001E+000\n"
    " 8.3000000000000001E-004\n 6.4999999999999997E-004\n 1.3500000000000001E-001\n"
    " 2.8799999999999999E+000\n 4.1000000000000002E-002\n 1.0999999999999999E-002\n"
    " 3.9000000000000000E+003\n 1.0000000000000000E+004\n 1.1999999999999999E-006\n"
    " 2.7000000000000000E+002\n 1.0000000000000000E+005\n 4.7000000000000000E-007\n"
    " 1.0000000000000000E+004\n 1.0000000000000000E+004\n 1.0000000000000000E+005\n"
    " 3.3000000000000002E-007\n 2.6000000000000001E+000\n 1.2300000000000000E-002\n"
    " 1.1999999999999999E-003\n 2.6000000000000001E+000\n 1.2000000000000000E-004\n";

// Takes the defaults from the form itself, through in-memory fields, so that a changed default
// shows up against kDefaultFile. WriteDefaults has to run before Params() is read.
ParameterValues DefaultValues() {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    return FileValues(form.Params());
}

using testing::SameBits;

TEST(ParameterFileTest, DefaultsGiveTheExactFile) {
    const std::string text = FormatParameterFile(DefaultValues());
    EXPECT_EQ(text.size(), 600u);
    EXPECT_EQ(text, kDefaultFile);
}

TEST(ParameterFileTest, LineForms) {
    // A number takes 24 characters: minus sign or blank, one digit, the point, 16 decimals, then E
    // with a sign and three digits. Infinities and NaN are padded on the left to that width.
    // Negative zero keeps its sign, which the bit-exact round trip needs.
    const struct {
        double value;
        const char* line;
    } cases[] = {
        {0.0, " 0.0000000000000000E+000"},
        {-0.0, "-0.0000000000000000E+000"},
        {10.5, " 1.0500000000000000E+001"},
        {3900, " 3.9000000000000000E+003"},
        {-0.0009765625, "-9.7656250000000000E-004"},
        {0.99999999999999999, " 1.0000000000000000E+000"},  // rounds up into the next decade
        {std::numeric_limits<double>::max(), " 1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), " 4.9406564584124654E-324"},
        {kInf, "                    +Inf"},
        {-kInf, "                    -Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "                     Nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFileNumber(c.value), c.line) << c.line;
}

TEST(ParameterFileTest, WriteReadRoundTripIsBitExact) {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> decimal(-1e4, 1e4);
    // Starts with values that random draws would hardly hit. The loop then fills up to 9600
    // samples, exactly 400 files of 24, so the slices below never run past the end.
    std::vector<double> samples = {0.0, -0.0, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::max(), -std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::denorm_min(), 0.1, 1.0 / 3};
    while (samples.size() < 24 * 400) {
        // Half arbitrary bit patterns over the whole range, half ordinary magnitudes.
        double v = 0;
        // The current size picks the kind of sample. A pattern that is infinite or NaN is dropped
        // without growing the list, so the next turn draws bits again.
        if (samples.size() % 2 == 0) {
            const std::uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) continue;
        } else {
            v = decimal(rng);
        }
        samples.push_back(v);
    }
    for (std::size_t start = 0; start < samples.size(); start += 24) {
        ParameterValues written{};
        for (std::size_t i = 0; i < 24; ++i) written[i] = samples[start + i];
        ParameterValues read{};
        int line = 0;
        ASSERT_TRUE(ParseParameterFile(FormatParameterFile(written), read, line)) << "line " << line;
        for (std::size_t i = 0; i < 24; ++i) {
            // The text has no room for a NaN's payload, so only its being NaN is checked. For
            // other values, comparing bits also tells -0.0 from 0.0, which == does not.
            if (std::isnan(written[i])) {
                EXPECT_TRUE(std::isnan(read[i]));
            } else {
                EXPECT_TRUE(SameBits(read[i], written[i])) << FormatFileNumber(written[i]);
            }
        }
    }
}

// Lines of the default file, joined with a chosen line end and extras.
std::string DefaultLines(const std::string& line_end, const std::string& after_number = "",
                         const std::string& before_number = "") {
    std::string text;
    const std::string all = kDefaultFile;
    // Steps by whole 25-byte lines but copies 24 characters, so that line_end replaces the
    // original line feed.
    for (std::size_t pos = 0; pos < all.size(); pos += 25) {
        text += before_number + all.substr(pos, 24) + after_number + line_end;
    }
    return text;
}

TEST(ParameterFileTest, LayoutsThatReadLikeTheWrittenFile) {
    const ParameterValues expected = DefaultValues();
    // A comma does no harm in a remark or after the 24th value, though it makes a number fail. The
    // 599-byte case is the file without its last line feed.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"LF", kDefaultFile},
        {"CR LF", DefaultLines("\r\n")},
        {"lone CR", DefaultLines("\r")},
        {"blank lines between", DefaultLines("\n\n \n\t\n")},
        {"remark after a blank", DefaultLines("\n", " Ohm, see datasheet 1,5")},
        {"remark after a tab, CR ends", DefaultLines("\r", "\t# x")},
        {"leading tabs and control chars", DefaultLines("\n", "", "\t\x01 ")},
        {"no line end after the last", std::string(kDefaultFile, 599)},
        {"lines after the 24th", std::string(kDefaultFile) + "garbage\n1,5\n"},
    };
    for (const auto& c : cases) {
        ParameterValues read{};
        int line = 0;
        ASSERT_TRUE(ParseParameterFile(c.text, read, line)) << c.what << ": line " << line;
        for (std::size_t i = 0; i < 24; ++i) EXPECT_TRUE(SameBits(read[i], expected[i])) << c.what << " " << i;
    }
}

TEST(ParameterFileTest, TokensAndTheirValues) {
    // The first value of a file whose first line is the token; the rest stays the defaults.
    const std::string rest = std::string(kDefaultFile).substr(25);
    const struct {
        std::string first;
        double value;
    } cases[] = {
        {"466e-4", 466e-4}, {"+.5", 0.5}, {"5.", 5.0}, {"-2E+3", -2000},
        {"inf", kInf}, {"-INF", -kInf}, {"+Inf", kInf},
        // Only the first 255 characters of a run are the number; the rest of the line goes.
        {std::string(300, '1'), std::stod(std::string(255, '1'))},
    };
    for (const auto& c : cases) {
        ParameterValues read{};
        int line = 0;
        ASSERT_TRUE(ParseParameterFile(c.first + "\n" + rest, read, line)) << c.first;
        // For the 300 ones, the whole run would read as about 1.1e299, also finite, while its
        // first 255 digits give about 1.1e254. The 10.5 in second place shows that the other 45
        // digits did not become a value of their own.
        EXPECT_EQ(read[0], c.value) << c.first;
        EXPECT_EQ(read[1], 10.5) << c.first;
    }
    ParameterValues read{};
    int line = 0;
    ASSERT_TRUE(ParseParameterFile("nAn\n" + rest, read, line));
    EXPECT_TRUE(std::isnan(read[0]));
}

TEST(ParameterFileTest, FailuresNameTheLineAndChangeNothing) {
    std::string comma = kDefaultFile;
    for (char& ch : comma) if (ch == '.') ch = ',';
    const std::string cut23 = std::string(kDefaultFile, 23 * 25);
    const struct {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"comma as decimal separator", comma, 1},
        {"cut after line 23", cut23, 24},
        {"cut after line 23 without its line end", cut23.substr(0, cut23.size() - 1), 24},
        {"empty file", "", 1},
        {"unit glued to the number", "4.66E-2m2\n" + std::string(kDefaultFile).substr(25), 1},
        {"exponent without digits", "1e\n", 1},
        {"bad token after blank lines", "1\n2\n\r\n\n3x\n", 5},
        {"bad token after CR line ends", "1\r2\r3\r\r4-\r", 5},
        {"a word", "Infinity\n", 1},
    };
    for (const auto& c : cases) {
        ParameterValues read;
        // No default is 7, so a value stored before the bad line was met would show.
        read.fill(7.0);
        int line = 0;
        EXPECT_FALSE(ParseParameterFile(c.text, read, line)) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
        for (double v : read) EXPECT_EQ(v, 7.0) << c.what;
    }
}

TEST(ParameterFileTest, EndAfterSkippedBlanksReadsZero) {
    // One more empty line after line 23: the 24th value, Czo2, is 0.
    ParameterValues read{};
    int line = 0;
    // The first 575 bytes alone are refused in the test above. One more line feed gives the reader
    // a blank line to skip before the end, and the missing value then counts as 0.
    ASSERT_TRUE(ParseParameterFile(std::string(kDefaultFile, 23 * 25) + "\n", read, line));
    EXPECT_EQ(read[23], 0.0);
    EXPECT_EQ(read[22], 2.6);
    EXPECT_EQ(FileLineOrder()[23], InputField::Czo2);
}

}  // namespace
}  // namespace korvanel
