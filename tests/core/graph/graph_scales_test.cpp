/*
 * Checks how the positions of the five scale controls become values, field texts and, at last, the
 * spans that traces are drawn with. The two per-division controls look their position up in a
 * table, while the offsets and the number of divisions use the position as the value. A click
 * takes a position over and returns the text to show. The spans are a separate step: they keep
 * their old numbers until ComputeSpans runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/graph/graph_scales.h"

namespace korvanel {
namespace {

using C = ScaleControl;

TEST(GraphScalesTest, StartWithoutSettingsFile) {
    GraphScales s;
    EXPECT_EQ(s.NDivs(), 10);
    EXPECT_EQ(s.AmplitudePerDiv(), 10);
    EXPECT_EQ(s.AmplitudeOffset(), 0);
    EXPECT_EQ(s.PhasePerDiv(), 45);
    EXPECT_EQ(s.PhaseOffset(), 4);
    EXPECT_EQ(s.FieldText(C::AmplitudePerDiv), "10");
    EXPECT_EQ(s.FieldText(C::AmplitudeOffset), " 0");
    EXPECT_EQ(s.FieldText(C::NDivs), "10");
    EXPECT_EQ(s.FieldText(C::PhasePerDiv), "45");
    EXPECT_EQ(s.FieldText(C::PhaseOffset), " 4");
    EXPECT_FALSE(s.WhiteBkgd());
}

// A control's position with the value and the text it must give; the text is padded on the left to
// two characters.
struct PositionCase {
    C control;
    std::int16_t position;
    std::int32_t value;
    const char* text;
};

class PositionTable : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTable, HandlerStoresValueAndShowsIt) {
    const PositionCase& c = GetParam();
    GraphScales s;
    s.SetPosition(c.control, c.position);
    EXPECT_EQ(s.Click(c.control), c.text);
    EXPECT_EQ(s.FieldText(c.control), c.text);
    // Picks the getter that belongs to the control, with PhaseOffset as the remaining case.
    const std::int32_t got = c.control == C::AmplitudePerDiv   ? s.AmplitudePerDiv()
                             : c.control == C::AmplitudeOffset ? s.AmplitudeOffset()
                             : c.control == C::NDivs           ? s.NDivs()
                             : c.control == C::PhasePerDiv     ? s.PhasePerDiv()
                                                               : s.PhaseOffset();
    EXPECT_EQ(got, c.value);
    EXPECT_EQ(s.Position(c.control), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PositionTable,
    ::testing::Values(PositionCase{C::AmplitudePerDiv, 0, 1, " 1"}, PositionCase{C::AmplitudePerDiv, 1, 3, " 3"},
                      PositionCase{C::AmplitudePerDiv, 3, 20, "20"}, PositionCase{C::AmplitudePerDiv, 4, 50, "50"},
                      PositionCase{C::AmplitudePerDiv, 5, 100, "100"}, PositionCase{C::PhasePerDiv, 0, 5, " 5"},
                      PositionCase{C::PhasePerDiv, 1, 10, "10"}, PositionCase{C::PhasePerDiv, 2, 20, "20"},
                      PositionCase{C::AmplitudeOffset, -100, -100, "-100"}, PositionCase{C::AmplitudeOffset, 7, 7, " 7"},
                      PositionCase{C::NDivs, 4, 4, " 4"}, PositionCase{C::NDivs, 12, 12, "12"},
                      PositionCase{C::PhaseOffset, -12, -12, "-12"}, PositionCase{C::PhaseOffset, -3, -3, "-3"}));

TEST(GraphScalesTest, PositionOutsideTableKeepsValue) {
    GraphScales s;
    // Moves off the default of 10 first, so that a kept 20 can be told from a reset. Position 6 is
    // past the table's last entry, 5.
    s.SetPosition(C::AmplitudePerDiv, 3);
    s.UdAmplitudePerDivClick();
    s.SetPosition(C::AmplitudePerDiv, 6);
    EXPECT_EQ(s.UdAmplitudePerDivClick(), "20");
    EXPECT_EQ(s.AmplitudePerDiv(), 20);
    s.SetPosition(C::PhasePerDiv, -1);
    EXPECT_EQ(s.UdPhasePerDivClick(), "45");
    EXPECT_EQ(s.PhasePerDiv(), 45);
}

TEST(GraphScalesTest, SettingsFilePositionsOutsideControlRanges) {
    // In the order amplitude per division, amplitude offset, divisions, phase per division, phase
    // offset: position 5 gives 100 and position 0 gives 5 degrees, while -3, 8 and -12 are taken
    // as they are.
    GraphScales s(ScalePositions{5, -3, 8, 0, -12});
    EXPECT_EQ(s.AmplitudePerDiv(), 100);
    EXPECT_EQ(s.AmplitudeOffset(), -3);
    EXPECT_EQ(s.NDivs(), 8);
    EXPECT_EQ(s.PhasePerDiv(), 5);
    EXPECT_EQ(s.PhaseOffset(), -12);
    EXPECT_EQ(s.Positions(), (ScalePositions{5, -3, 8, 0, -12}));
}

// Positions that leave no per-division value or fewer than one division
// cannot be drawn with; they fall back to the control's default position.
TEST(GraphScalesTest, UndrawablePositionsFallBackToDefaults) {
    // Each field is judged alone: 9 and 4 lie past their tables and 0 divisions is too few, so
    // they become 2, 10 and 3, while both offsets stay.
    GraphScales s(ScalePositions{9, 0, 0, 4, 4});
    EXPECT_EQ(s.Positions(), (ScalePositions{2, 0, 10, 3, 4}));
    EXPECT_EQ(s.AmplitudePerDiv(), 10);
    EXPECT_EQ(s.NDivs(), 10);
    EXPECT_EQ(s.PhasePerDiv(), 45);
    EXPECT_EQ(s.FieldText(C::NDivs), "10");

    // The ends of the 16-bit range must fall back in the same way.
    GraphScales negative(ScalePositions{-32768, 0, -6, 32767, 4});
    EXPECT_EQ(negative.Positions(), (ScalePositions{2, 0, 10, 3, 4}));

    // A click replaces an undrawable number of divisions by the default and moves the control's
    // position too, so the spans below stay above zero.
    s.SetPosition(C::NDivs, 0);
    EXPECT_EQ(s.UdnDivsClick(), "10");
    EXPECT_EQ(s.Position(C::NDivs), 10);
    s.ComputeSpans();
    EXPECT_EQ(s.AmplitudeSpan(), 100);
    EXPECT_EQ(s.PhaseSpan(), 450);
}

TEST(GraphScalesTest, SpansFollowValuesOnlyWhenComputed) {
    GraphScales s;
    EXPECT_EQ(s.AmplitudeSpan(), 0);  // no grid drawn yet
    s.ComputeSpans();
    EXPECT_EQ(s.AmplitudeSpan(), 100);
    EXPECT_EQ(s.AmplitudeShift(), 0);
    EXPECT_EQ(s.PhaseSpan(), 450);
    // Shifts are offset times value per division: 4 * 45 = 180.
    EXPECT_EQ(s.PhaseShift(), 180);

    s.SetPosition(C::NDivs, 12);
    s.UdnDivsClick();
    s.SetPosition(C::AmplitudeOffset, -2);
    s.UdAmplitudeOffsetClick();
    // The clicks have changed the values, but the span is still that of the last computation.
    // Afterwards it is 12 * 10 = 120, the shift -2 * 10 = -20 and the phase span 12 * 45 = 540.
    EXPECT_EQ(s.AmplitudeSpan(), 100);
    s.ComputeSpans();
    EXPECT_EQ(s.AmplitudeSpan(), 120);
    EXPECT_EQ(s.AmplitudeShift(), -20);
    EXPECT_EQ(s.PhaseSpan(), 540);
}

}  // namespace
}  // namespace korvanel
