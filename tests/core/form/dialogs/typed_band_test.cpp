/*
 * Checks how ReadTypedBand turns two typed texts into a band of frequencies, or refuses them, with
 * a sweep of 100-1000 Hz to hold the band against. A table covers the verdict and the exact
 * sentence, and one good pair is read once more for its numbers.
 */
#include "core/form/dialogs/typed_band.h"

#include <gtest/gtest.h>

namespace korvanel {
namespace {

// The Optimize and Tolerances dialogs refuse a band that would give a result
// made of nothing, each fault with a sentence of its own.
TEST(TypedBand, RefusesWhatHoldsNoSweepPointWithASentenceEach) {
    const SweepSettings narrow = SettingsForRange(5, false, false, false);  // 100-1000 Hz
    // The last two rows fail differently: 20-50 lies below the range, while 200.0001-200.0002 lies
    // inside it but between two neighbouring sweep points.
    const struct {
        const char *low, *high;
        const char* error;  // empty: read
    } cases[] = {
        {" 200 ", "500", ""},
        {"100", "1000", ""},
        {"", "500", "The band takes two frequencies in Hz above 0, the lower first."},
        {"0", "500", "The band takes two frequencies in Hz above 0, the lower first."},
        {"200", "a lot", "The band takes two frequencies in Hz above 0, the lower first."},
        {"500", "200", "The band is empty: its low frequency is not below its high one."},
        {"300", "300", "The band is empty: its low frequency is not below its high one."},
        {"20", "50", "The band is empty: it holds no sweep point of the range 100-1000 Hz."},
        {"200.0001", "200.0002", "The band is empty: it holds no sweep point of the range 100-1000 Hz."},
    };
    for (const auto& c : cases) {
        double low = -1, high = -1;
        std::string error;
        EXPECT_EQ(ReadTypedBand(c.low, c.high, narrow, low, high, error), *c.error == '\0') << c.low << "-" << c.high;
        EXPECT_EQ(error, c.error) << c.low << "-" << c.high;
    }
    // The table leaves the numbers unchecked; here the blanks around 200 must not change the value
    // read.
    double low = 0, high = 0;
    std::string error;
    ASSERT_TRUE(ReadTypedBand(" 200 ", "500", narrow, low, high, error));
    EXPECT_EQ(low, 200.0);
    EXPECT_EQ(high, 500.0);
}

}  // namespace
}  // namespace korvanel
