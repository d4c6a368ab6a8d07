/*
 * Checks the conversions between doubles and the text shown in edit fields, tables and CSV output.
 * Formatters are compared with literal strings, and several results are then parsed again to show
 * that no value is lost or distorted. The short form goes back through the lenient ParseEditValue,
 * which yields 0 for text it cannot use, while the round-trip and exponent forms go through
 * ParseNumberToken, which reports success apart from the value. The tests are independent of each
 * other; the one piece of shared state is the process locale, which a single test changes and then
 * restores.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/text/number_text.h"

namespace korvanel {
namespace {

struct ParseCase {
    std::string text;
    // Rejected text also gives 0, so a row expecting 0 cannot tell a refusal from a true zero such
    // as "1e-400".
    double value;
};

TEST(ParseEditValueTest, FieldSyntax) {
    // Leading spaces are skipped, but a leading tab or a trailing space spoils the whole text. A
    // bare "e" is refused, yet "1e-" and "1e+" read as 1, as if the exponent were zero. Overflow
    // gives a signed infinity and underflow gives 0.
    const ParseCase cases[] = {
        {"", 0},       {"abc", 0},   {"12abc", 0}, {"1,5", 0},   {" 2.5", 2.5}, {"2.5 ", 0},
        {"+4", 4},     {"-4", -4},   {".5", 0.5},  {"5.", 5},    {"2E-1", 0.2}, {"1e3", 1000},
        {"1e", 0},     {"1e-", 1},   {"1e+", 1},   {"   ", 0},   {"+", 0},      {"-", 0},
        {"\t2", 0},    {".", 0},     {"1.2.3", 0}, {"1e5x", 0},  {"  -3.25e2", -325},
        {"0.011", 0.011}, {"1e400", std::numeric_limits<double>::infinity()}, {"1e-400", 0},
        {"-1e400", -std::numeric_limits<double>::infinity()}, {"12345678901234567890", 12345678901234567890.0},
        {"inf", std::numeric_limits<double>::infinity()}, {"-INF", -std::numeric_limits<double>::infinity()},
        {"+Inf", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseEditValue(c.text), c.value) << "text '" << c.text << "'";
    // NaN compares unequal even to itself, so these cases cannot sit in the table above.
    EXPECT_TRUE(std::isnan(ParseEditValue("Nan")));
    EXPECT_TRUE(std::isnan(ParseEditValue("-nan")));
    // -0.0 == 0.0 holds, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(ParseEditValue("-0")));
}

TEST(ParseEditValueTest, LengthLimit) {
    // 255 ones make about 1.1e254 and 256 about 1.1e255, both finite, so the 0 for the longer text
    // comes from the length limit and not from overflow.
    EXPECT_NE(ParseEditValue(std::string(255, '1')), 0.0);
    EXPECT_EQ(ParseEditValue(std::string(256, '1')), 0.0);
}

TEST(ParseEditValueTest, IgnoresTheProcessLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The copy is needed because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "de_DE");
    // These are EXPECT checks, so a failure still reaches the call below that restores the locale
    // for the other tests.
    EXPECT_EQ(ParseEditValue("2.5"), 2.5);
    EXPECT_EQ(ParseEditValue("2,5"), 0.0);
    EXPECT_EQ(Format62(6.5), "  6.50");
    std::setlocale(LC_ALL, saved.c_str());
}

struct FormatCase {
    double value;
    // A minimum, not a limit: 10022.727 at width 6 gives the eight characters "10022.73".
    int width;
    int decimals;
    std::string text;
};

TEST(FormatFixedTest, PrintfFormsAndNonFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const FormatCase cases[] = {
        {0.11, 6, 2, "  0.11"},     {12.31, 6, 2, " 12.31"},   {10022.727, 6, 2, "10022.73"},
        {0.768, 5, 3, "0.768"},     {-1.5, 6, 2, " -1.50"},    {0, 6, 2, "  0.00"},
        {inf, 6, 2, "  +Inf"},      {-inf, 6, 2, "  -Inf"},    {std::nan(""), 6, 2, "   Nan"},
        {std::nan(""), 5, 3, "  Nan"}, {1e20, 6, 2, "100000000000000000000.00"},
        // Ties on the exact binary value: 0.125 is exact and goes to even, 0.375 too;
        // 2.675 is really 2.67499999... and rounds down.
        {0.125, 6, 2, "  0.12"},    {0.375, 6, 2, "  0.38"},   {2.675, 6, 2, "  2.67"},
        {0.0625, 5, 3, "0.062"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << c.value;
    EXPECT_EQ(FormatInt(5, 2), " 5");
    EXPECT_EQ(FormatInt(-180, 2), "-180");
    EXPECT_EQ(FormatInt(10000, 2), "10000");
}

TEST(FormatShortestTest, ShortestTextThatReadsBack) {
    EXPECT_EQ(FormatShortest(0.0466 * 10000), "466");
    EXPECT_EQ(FormatShortest(0.011), "0.011");
    EXPECT_EQ(FormatShortest(1200), "1200");
    EXPECT_EQ(FormatShortest(0.83), "0.83");
    EXPECT_EQ(FormatShortest(1.5e-20), "1.5e-20");
    EXPECT_EQ(FormatShortest(-2.5), "-2.5");
    EXPECT_EQ(FormatShortest(std::numeric_limits<double>::infinity()), "+Inf");
    EXPECT_EQ(FormatShortest(std::nan("")), "Nan");
    // Ten significant digits are the ceiling here, where FormatRoundTrip goes on to
    // "0.3333333333333333".
    EXPECT_EQ(FormatShortest(1.0 / 3.0), "0.3333333333");  // no 10-digit text is exact
    // Ten digits of the largest doubles round up past them; the text must
    // still read as a finite number, and then exactly.
    for (double v : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                     std::nextafter(std::numeric_limits<double>::max(), 0.0)}) {
        // At ten digits the maximum would become 1.797693135e308, above the true
        // 1.7976931348623157e308, and would read back as infinity.
        EXPECT_EQ(ParseEditValue(FormatShortest(v)), v) << FormatShortest(v);
    }
    for (double v : {123.456, 1e-5, 7e22, 0.1 + 0.2, 6.02214076e23}) {
        const std::string t = FormatShortest(v);
        EXPECT_LE(t.size(), 18u);
        // Rounding to ten significant digits moves a value by at most 5e-10 of itself, so a
        // relative 1e-9 leaves a factor of two.
        EXPECT_NEAR(ParseEditValue(t), v, std::abs(v) * 1e-9) << t;
    }
}

TEST(FormatRoundTripTest, ShortestTextThatGivesTheSameDouble) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {5, "5"},
        {28.284271247461902, "28.284271247461902"},  // 20 * sqrt(2): all 17 digits needed
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1.5e-20, "1.5e-20"},
        {1e22, "1e22"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::infinity(), "+Inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatRoundTrip(c.value), c.text) << c.text;
    // Arbitrary bit patterns read back bit for bit through the strict reader.
    std::mt19937_64 rng(7);
    // The fixed seed makes a failure repeatable. Raw bit patterns reach subnormals and extreme
    // exponents that a uniform range of values would hardly touch; patterns that are infinite or
    // NaN are skipped.
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        double back = 0;
        ASSERT_TRUE(ParseNumberToken(FormatRoundTrip(v), true, back)) << FormatRoundTrip(v);
        // Comparing bytes also catches a lost sign on zero, which == would accept.
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << FormatRoundTrip(v);
    }
}

TEST(FormatCsvTest, SeventeenDigits) {
    EXPECT_EQ(FormatCsv(1.0), "1");
    EXPECT_EQ(FormatCsv(0.1), "0.10000000000000001");
    // The CSV spelling is lower case and drops the sign of a NaN, unlike the "Nan" and "+Inf" of
    // the display formats.
    EXPECT_EQ(FormatCsv(std::nan("")), "nan");
    EXPECT_EQ(FormatCsv(-std::nan("")), "nan");
    EXPECT_EQ(FormatCsv(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(FormatExponentTest, ShortestRoundTripAlwaysWithAnExponent) {
    // The exponent has a sign and at least two digits, so 1e4 is "1e+04", where FormatRoundTrip
    // writes 1e22 without the plus.
    EXPECT_EQ(FormatExponent(0.0466), "4.66e-02");
    EXPECT_EQ(FormatExponent(1e4), "1e+04");
    EXPECT_EQ(FormatExponent(-2.5), "-2.5e+00");
    EXPECT_EQ(FormatExponent(0.0), "0e+00");
    EXPECT_EQ(FormatExponent(0.1 + 0.2), "3.0000000000000004e-01");
    std::mt19937_64 rng(11);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        double back = 0;
        ASSERT_TRUE(ParseNumberToken(FormatExponent(v), true, back)) << FormatExponent(v);
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << FormatExponent(v);
    }
}

}  // namespace
}  // namespace korvanel
