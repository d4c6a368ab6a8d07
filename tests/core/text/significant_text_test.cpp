#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {
namespace {

TEST(SignificantTextTest, RoundsAndLaysOut) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int digits;
        bool keep_zeros;
        const char* text;
    } cases[] = {
        {40.7812, 4, false, "40.78"},
        {10022.73, 4, false, "10020"},        // integer digits past the mantissa are zeros
        {7.1, 4, false, "7.1"},
        {7.1, 4, true, "7.100"},
        {100.0, 4, true, "100.0"},
        {100.0, 4, false, "100"},
        {0.0012344, 4, false, "0.001234"},
        {0.0001, 4, false, "0.0001"},           // the smallest plain magnitude
        {0.00001234, 4, false, "1.234e-05"},
        {9.99951, 4, false, "10"},              // rounding carries into a new digit
        {-2.5e17, 4, false, "-2.5e+17"},
        {-2.5e17, 3, true, "-2.50e+17"},
        {999999999999999.0, 17, false, "999999999999999"},
        {1e15, 4, false, "1e+15"},
        {0.125, 2, false, "0.12"},              // ties follow the exact binary value
        {0.375, 2, false, "0.38"},
        {2.675, 3, false, "2.67"},              // 2.675 is stored just below
        {0.0, 4, false, "0"},
        {0.0, 4, true, "0.000"},
        {-0.0, 4, false, "0"},
        {20.0, 9, true, "20.0000000"},
        {1.0 / 3.0, 9, true, "0.333333333"},
        {123.456, 0, false, "100"},             // digits are at least 1...
        {123.456, 40, false, "123.456"},        // ... and at most 17
        {kInf, 4, false, "+Inf"},
        {-kInf, 4, false, "-Inf"},
        {std::numeric_limits<double>::quiet_NaN(), 4, false, "Nan"},
        {std::numeric_limits<double>::denorm_min(), 4, false, "4.941e-324"},
        {std::numeric_limits<double>::max(), 4, false, "1.798e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSignificant(c.value, c.digits, c.keep_zeros), c.text) << c.value << " " << c.digits;
    }
}

// What the program types into a field: six digits at most, plain while that
// fits the field, and read back by the field as the value shown.
TEST(SignificantTextTest, FieldValuesAreShortEnoughToShowWhole) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.800000001, "0.8"},
        {10.8487055, "10.8487"},
        {123456789, "123457000"},       // nine characters still fit
        {1234567890, "1.23457e+09"},
        {0.000123456789, "1.23457e-04"}, // "0.000123457" would not fit
        {0.00015, "0.00015"},            // plain where it fits, below FormatSignificant's plain range
        {1.5e-7, "1.5e-07"},
        {-0.123456789, "-0.123457"},
        {-4.99999999, "-5"},
        {9.9999999, "10"},               // rounding carries into the next decade
        {999999.7, "1000000"},           // and so does this one
        {-999999.4, "-999999"},
        {4.7e-6 * 1e6, "4.7"},           // a unit conversion's last bits are not shown
        {0.0, "0"},
        {-0.0, "0"},
        {3e300, "3e+300"},
        {kInf, "+Inf"},
        {-kInf, "-Inf"},
    };
    for (const auto& c : cases) {
        const std::string text = FormatFieldValue(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_LE(text.size(), 11u) << c.value;
        // The field reads the text as a value that shows as the same text again.
        EXPECT_EQ(FormatFieldValue(ParseEditValue(text)), text) << c.value;
    }
}

}  // namespace
}  // namespace korvanel
