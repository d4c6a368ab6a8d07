/*
 * Runs an optimiser session on a test design and checks what reaches the design, the result and
 * the returned table. Choices start from DefaultOptimizeChoices; Start validates them and launches
 * a run on the shared BackgroundWork, WaitForTheRun polls until it ends, and Finish types the
 * result into the design as a preview. Restore takes the preview back, while Apply keeps it and
 * leaves nothing to restore. The holds and restores counters and the design's recalculation count
 * show whether the design was touched.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "core/form/dialogs/optimize_session.h"
#include "core/optimize/band_deviation.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"
#include "../form_design.h"

namespace korvanel {
namespace {

using testing::FormDesign;

// The session is built from work and design, and its callbacks capture the fixture, so it is
// declared last: members are destroyed in reverse order and the session goes first.
struct OptimizeSessionTest : ::testing::Test {
    FormDesign design;
    int holds = 0, restores = 0;
    BackgroundWork work{2};
    OptimizeSession session{work, design, [this] { ++holds; }, [this] { ++restores; }};

    void WaitForTheRun() {
        // Polls up to 6000 times with 5 ms sleeps, about 30 seconds at least, before giving up.
        // The ASSERT below leaves only this helper, not the test that called it.
        for (int i = 0; i < 6000 && session.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(session.Running());
    }
};

TEST_F(OptimizeSessionTest, DefaultsFollowTheDesignAndItsSwitches) {
    OptimizeChoices c = DefaultOptimizeChoices(design);
    // The choice is text and carries rounding, hence the tolerance against the computed cutoff.
    EXPECT_NEAR(ParseEditValue(c.fc), 0.7 * BoxCutoff(design.Design()), 0.01);
    EXPECT_EQ(c.q, "0.707");
    EXPECT_EQ(c.band_low, "1");
    EXPECT_EQ(c.band_high, "1000");
    // Neither network on: the compensator is offered.
    EXPECT_TRUE(c.use_compensator);
    EXPECT_FALSE(c.use_low_up);
    EXPECT_EQ(c.free, CompensatorComponents());
    EXPECT_EQ(c.series, ESeries::E24);
    EXPECT_FALSE(c.hold_level);
    // The bounds are texts in ohms and farads, not in the fields' display units such as kOhm.
    EXPECT_EQ((std::vector{c.r_low, c.r_high, c.c_low, c.c_high}),
              (std::vector<std::string>{"100", "1000000", "1e-09", "1e-05"}));
    design.settings.use_low_up = true;
    // The choices are a snapshot of the design, so they must be taken again after the switch
    // changes.
    c = DefaultOptimizeChoices(design);
    EXPECT_FALSE(c.use_compensator);
    EXPECT_EQ(c.free, LowUpComponents());
}

TEST_F(OptimizeSessionTest, ChoicesThatCannotRunAreRefusedWithAMessage) {
    const OptimizeChoices good = DefaultOptimizeChoices(design);
    // Each case copies the valid choices and spoils one aspect, so a refusal can be traced to that
    // aspect. Several values are readable but still unusable: the band 20.0001 to 20.0002 is in
    // order yet holds no sweep point, and 101 to 105 falls between the neighbouring E24 values 100
    // and 110.
    const struct {
        const char* what;
        OptimizeChoices choices;
    } cases[] = {
        {"band text", [&] { auto c = good; c.band_low = "low"; return c; }()},
        {"band reversed", [&] { auto c = good; c.band_low = "200"; c.band_high = "20"; return c; }()},
        {"band without a sweep point", [&] { auto c = good; c.band_low = "20.0001"; c.band_high = "20.0002"; return c; }()},
        {"fc", [&] { auto c = good; c.fc = "-3"; return c; }()},
        {"Q", [&] { auto c = good; c.q = ""; return c; }()},
        {"level", [&] { auto c = good; c.level = "loud"; return c; }()},
        {"level not finite", [&] { auto c = good; c.level = "inf"; return c; }()},
        {"target file", [&] { auto c = good; c.target_file = "/no/such/target.frd"; return c; }()},
        {"no network", [&] { auto c = good; c.use_compensator = false; return c; }()},
        {"nothing free", [&] { auto c = good; c.free.clear(); return c; }()},
        {"R bound text", [&] { auto c = good; c.r_low = "1k"; return c; }()},
        {"C bound empty", [&] { auto c = good; c.c_high = " "; return c; }()},
        {"R bounds inverted", [&] { auto c = good; c.r_high = "99"; return c; }()},
        {"C bounds equal", [&] { auto c = good; c.c_low = c.c_high; return c; }()},
        {"no series value inside", [&] { auto c = good; c.r_low = "101"; c.r_high = "105"; return c; }()},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(session.Start(c.choices, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // The bounds' messages are the command line's, unprefixed.
        if (c.choices.r_low != good.r_low || c.choices.r_high != good.r_high) {
            double low = 0, high = 0;
            // ReadBoundRange returns an empty string when the two texts form a valid range. Only
            // the 101 to 105 case gets that far, and it then fails on the series check, which has
            // its own message.
            std::string expected = ReadBoundRange('R', c.choices.r_low, c.choices.r_high, low, high);
            if (expected.empty()) expected = "no E24 value lies within the R bounds";
            EXPECT_EQ(error, expected) << c.what;
        } else if (c.choices.c_low != good.c_low || c.choices.c_high != good.c_high) {
            double low = 0, high = 0;
            EXPECT_EQ(error, ReadBoundRange('C', c.choices.c_low, c.choices.c_high, low, high)) << c.what;
        }
        EXPECT_FALSE(session.Running());
    }
    // Checked once after the loop: no refusal on the way may have recalculated the design.
    EXPECT_EQ(design.recalculations, 0);
}

TEST_F(OptimizeSessionTest, AResultIsPreviewedThenRestoredOrApplied) {
    OptimizeChoices c = DefaultOptimizeChoices(design);
    c.free = {InputField::Rco1, InputField::Cco1};
    // Saved before the run, because the preview overwrites this field.
    const std::string rco1 = design.FieldText(InputField::Rco1);
    std::string error;
    ASSERT_TRUE(session.Start(c, error)) << error;
    WaitForTheRun();
    std::string table;
    ASSERT_TRUE(session.Finish(table, error)) << error;
    const std::vector<OptimizeReportLine> report = OptimizeReport(session.Result());
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0].name, "Rco1");
    // The table: exact and rounded per component, deviations before and after.
    EXPECT_EQ(table.rfind(std::string(18, ' ') + "exact       rounded\nRco1 ", 0), 0u) << table;
    EXPECT_NE(table.find("\n" + std::string(17, ' ') + "before         after\nmax_dev "), std::string::npos) << table;
    EXPECT_NE(table.find(" kOhm\nCco1 "), std::string::npos) << table;
    // Previewed: the design as it was held, the result in the fields, the
    // compensator switched in as the choices ask.
    EXPECT_EQ(holds, 1);
    // The field holds the value as the report words it, so the report and the form cannot disagree
    // on digits.
    EXPECT_EQ(design.FieldText(InputField::Rco1), report[0].value);
    EXPECT_TRUE(design.settings.use_compensator);
    session.Restore();
    EXPECT_EQ(design.FieldText(InputField::Rco1), rco1);
    // The compensator was off before the run, so Restore has to bring back the switch as well as
    // the field texts.
    EXPECT_FALSE(design.settings.use_compensator);
    EXPECT_EQ(restores, 1);

    // Restore has put the design back to its starting point, so the same choices must lead to the
    // same result. That is why the Rco1 text from the first run's report can be checked again
    // after Apply.
    ASSERT_TRUE(session.Start(c, error)) << error;
    WaitForTheRun();
    ASSERT_TRUE(session.Finish(table, error)) << error;
    session.Apply();
    session.Restore();  // nothing left to restore
    EXPECT_EQ(design.FieldText(InputField::Rco1), report[0].value);
    EXPECT_EQ(restores, 1);
}

// With exact values the preview types each as its field shows it whole, and
// the result, its table and its "after" deviations are those of the design
// as typed, the one the graph then shows; the held level stays the start's.
TEST_F(OptimizeSessionTest, AnExactResultIsTypedAsTheFieldsShowItAndJudgedSo) {
    OptimizeChoices c = DefaultOptimizeChoices(design);
    // Rgy1 is freed as well because Lgy is derived from it, which lets the test see whether
    // derived elements follow the typed value.
    c.free = {InputField::Rco1, InputField::Cco1, InputField::Rgy1};
    c.series = ESeries::Exact;
    c.hold_level = true;
    std::string error, table;
    ASSERT_TRUE(session.Start(c, error)) << error;
    WaitForTheRun();
    ASSERT_TRUE(session.Finish(table, error)) << error;
    const OptimizeResult& r = session.Result();
    ASSERT_EQ(r.rounded.size(), 3u);
    bool any_cut = false;
    for (std::size_t k = 0; k < r.rounded.size(); ++k) {
        const auto& [field, value] = r.rounded[k];
        const std::string text = design.FieldText(field);
        // Parsing the text and formatting it again must give the same text, which shows the field
        // holds its own full display form and not a longer number.
        EXPECT_EQ(FormatFieldValue(ParseEditValue(text)), text) << text;
        EXPECT_EQ(value, design.Design().Input(field)) << text;
        // The exact and rounded lists share their order, so index k is the same component in both.
        // One differing value is enough to show that typing shortened something.
        any_cut = any_cut || value != r.exact[k].second;
    }
    EXPECT_TRUE(any_cut);  // the exact values have more digits than a field shows
    EXPECT_EQ(r.design.Lgy, design.Design().Rgy1 * design.Design().Cgy * design.Design().Rgy2);
    // The deviation is computed again from the previewed design with the same target and band. The
    // level is fixed at the start's because the run held it; a freely fitted level could give
    // other deviations and break the exact comparison below.
    OptimizeTarget target;
    target.fc = ParseEditValue(c.fc);
    target.q = ParseEditValue(c.q);
    target.level_fixed = true;
    target.level = r.start.level;
    const Deviation typed = DeviationOf(design.Design(), design.Settings(), target, ParseEditValue(c.band_low),
                                        ParseEditValue(c.band_high), design.DesignLimits());
    EXPECT_EQ(r.result.max_dev, typed.max_dev);
    EXPECT_EQ(r.result.rms_dev, typed.rms_dev);
    EXPECT_EQ(r.result.level, r.start.level);
    // The table's values at four digits: Rco1's exact value right-aligned in its column.
    const std::string exact = FormatSignificant(Info(InputField::Rco1).conversion.ToShown(r.exact[0].second), 4);
    // The value must end 19 characters after the name: a five-character text gets 5 + 14 - 5 = 14
    // spaces. With the four letters of "Rco1" that is column 23, where the header's "exact" also
    // ends (18 spaces and 5 letters).
    EXPECT_NE(table.find("\nRco1" + std::string(5 + 14 - exact.size(), ' ') + exact + " "), std::string::npos)
        << exact << "\n" << table;
    session.Restore();
}

// A typed level is the one compared at; the design's limits give the level
// it reaches at its first limit. Left empty, the level is fitted.
TEST_F(OptimizeSessionTest, TheLevelTypedAndTheDesignsLimitsReachTheResult) {
    const struct {
        const char* level;
        double vamp;
    } cases[] = {{"", 0.0}, {" 90 ", 20.0}};
    // The first case has no typed level and a limit of 0, which counts as no limit. The second has
    // a level with blanks around it, which are accepted, and a real limit.
    for (const auto& c : cases) {
        OptimizeChoices choices = DefaultOptimizeChoices(design);
        EXPECT_EQ(choices.level, "");
        choices.level = c.level;
        choices.free = {InputField::Rco1, InputField::Cco1};
        design.limits[Limit::Vamp] = c.vamp;
        std::string error, table;
        ASSERT_TRUE(session.Start(choices, error)) << error;
        WaitForTheRun();
        ASSERT_TRUE(session.Finish(table, error)) << error;
        const OptimizeResult& r = session.Result();
        const bool fixed = *c.level != '\0';
        // Both the start and the result must sit at exactly 90 when the level is typed; otherwise
        // at least one of them must differ from it.
        EXPECT_EQ(r.result.level == 90.0 && r.start.level == 90.0, fixed) << c.level;
        EXPECT_EQ(r.limited, c.vamp > 0) << c.level;
        EXPECT_EQ(std::isfinite(r.result.max_level), c.vamp > 0) << c.level;
        // Rows under the deviations: level, then max_level (the last) with a limit.
        const std::size_t level_row = table.find("\nlevel "), max_row = table.find("\nmax_level ");
        EXPECT_NE(level_row, std::string::npos) << table;
        if (c.vamp > 0) {
            EXPECT_GT(max_row, level_row) << table;
            // The search starts one past the row's own leading newline. Finding no other newline
            // means max_level is the last row and the table does not end in a line break.
            EXPECT_EQ(table.find('\n', max_row + 1), std::string::npos) << table;
        } else {
            EXPECT_EQ(max_row, std::string::npos) << table;
        }
        // Takes the preview back so that the next case starts from the original component values.
        session.Restore();
    }
}

// The typed bounds keep the result inside and are marked where they hold;
// the held level is the start's, whatever the level field says.
TEST_F(OptimizeSessionTest, TheBoundsAndTheHeldLevelReachTheResult) {
    OptimizeChoices choices = DefaultOptimizeChoices(design);
    choices.free = {InputField::Rco1, InputField::Cco1};
    choices.r_low = "1e3";
    choices.r_high = " 2e3 ";
    choices.c_low = "1e-7";
    choices.c_high = "1e-6";
    choices.hold_level = true;
    // This text would be refused if it were parsed, so a successful Start shows that hold_level
    // bypasses the field.
    choices.level = "not read";
    std::string error, table;
    ASSERT_TRUE(session.Start(choices, error)) << error;
    WaitForTheRun();
    ASSERT_TRUE(session.Finish(table, error)) << error;
    const OptimizeResult& r = session.Result();
    EXPECT_EQ(r.result.level, r.start.level);
    ASSERT_EQ(r.rounded.size(), 2u);
    // The series is still E24, so the bounds must hold for the rounded values too, not only for
    // the exact ones.
    EXPECT_GE(r.rounded[0].second, 1e3);
    EXPECT_LE(r.rounded[0].second, 2e3);
    EXPECT_GE(r.rounded[1].second, 1e-7);
    EXPECT_LE(r.rounded[1].second, 1e-6);
    ASSERT_EQ(r.at_bound.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        // The leading newline ties the name to the start of a row, and the next search starts at 1
        // to skip it. A missing row makes substr throw instead of passing unnoticed.
        const std::string row = table.substr(table.find("\n" + std::string(Info(r.rounded[k].first).name) + " "));
        const std::string line = row.substr(0, row.find('\n', 1));
        const char* mark = r.at_bound[k] == BoundSide::Low    ? "  at its low bound"
                           : r.at_bound[k] == BoundSide::High ? "  at its high bound"
                                                              : nullptr;
        // The null test comes first so that ends_with is not given a null pointer. Together the
        // two checks demand the right mark on a bounded component and no mark on one inside.
        EXPECT_EQ(mark != nullptr && line.ends_with(mark), mark != nullptr) << table;
        EXPECT_EQ(line.find(" bound") == std::string::npos, mark == nullptr) << table;
    }
    // At least one component has to reach a bound, or the loop above would pass without having
    // seen a single mark.
    EXPECT_NE(r.at_bound, (std::vector{BoundSide::Inside, BoundSide::Inside})) << "Rco1 wants below 1 kOhm";
}

TEST_F(OptimizeSessionTest, AStoppedRunPreviewsNothing) {
    OptimizeChoices c = DefaultOptimizeChoices(design);
    std::string error;
    ASSERT_TRUE(session.Start(c, error)) << error;
    session.Stop();
    // Stop returns with the run already ended, so no wait is needed here. The Restore that follows
    // has no preview to undo and must leave the design alone.
    EXPECT_FALSE(session.Running());
    session.Restore();
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(design.recalculations, 0);
}

// The optimiser shares the program's one background work: while another job
// holds it, a run is refused with a message; once it is free, it runs.
TEST_F(OptimizeSessionTest, ABusyBackgroundWorkRefusesARunUntilItIsFree) {
    // The job loops until it is cancelled, so it is certain to be occupying the work when Start is
    // tried below.
    ASSERT_TRUE(work.Start([](JobControl& control) {
        while (!control.CancelRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    OptimizeChoices c = DefaultOptimizeChoices(design);
    c.free = {InputField::Rco1, InputField::Cco1};
    std::string error, table;
    EXPECT_FALSE(session.Start(c, error));
    EXPECT_EQ(error, "Another computation is still running.");
    EXPECT_FALSE(session.Running());
    work.Cancel();
    // Cancel only asks the job to end; Wait makes sure the work is free before the next Start.
    work.Wait();
    ASSERT_TRUE(session.Start(c, error)) << error;
    WaitForTheRun();
    EXPECT_TRUE(session.Finish(table, error)) << error;
    EXPECT_EQ(holds, 1);
}

}  // namespace
}  // namespace korvanel
