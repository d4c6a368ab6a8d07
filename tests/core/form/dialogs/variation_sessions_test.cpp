/*
 * Plays the person's part in the step and tolerance dialogs: a test puts a lambda into the view,
 * and opening the dialog through the form hands that lambda a session. The lambda takes the
 * default choices, changes some, calls Start, waits until Running is false and then calls Finish,
 * after which the result stands in form->Variation(). Start must refuse bad choices with a
 * one-line sentence and leave nothing running. The fixture's tests run once for each pool size,
 * and several check that design.recalculations stays 0, so a run asks for no recalculation of the
 * design.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/form/common/typed_number.h"
#include "core/text/number_text.h"
#include "../form_design.h"
#include "../graph_fixture.h"

namespace korvanel {
namespace {

using testing::FormDesign;

// The graph with Spl shown, the design of the main window's defaults, and
// the program's background work with a pool of 1 or 2 threads.
struct VariationFixture : testing::GraphFixture, ::testing::WithParamInterface<std::size_t> {
    FormDesign design;
    BackgroundWork work{GetParam()};
    void SetUp() override {
        Create();
        FillCurves();
        Plot(false);
        form->SetDesignEditor(&design);
        form->SetBackgroundWork(&work);
    }
    // Polls up to 20000 times with 1 ms sleeps, so a run that hangs fails after 20 seconds or more
    // instead of blocking the suite. The ASSERT returns from this helper only; the caller goes on
    // to its next line.
    template <class Session>
    static void WaitFor(const Session& s) {
        for (int i = 0; i < 20000 && s.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(s.Running());
    }
    // Switches the compensator in or out, and plots curves swept so, as the
    // main window would: a result computed with other switches is stale.
    void UseCompensator(bool on) {
        design.settings.use_compensator = on;
        settings = design.settings;
        Plot(false);
    }
    // Typed texts and a family's values are in the unit shown to the person, so the design's
    // stored value is converted before it is compared with them.
    double Shown(InputField f) const { return Info(f).conversion.ToShown(design.Design().Input(f)); }
    // A family of the box volume, shown as a person would run it.
    void ShowAFamily() {
        view.step_dialog = [](StepSession& s) {
            std::string error;
            ASSERT_TRUE(s.Start(s.Defaults(), error)) << error;
            WaitFor(s);
            ASSERT_TRUE(s.Finish(error)) << error;
        };
        // The lambda runs inside this call, so the family is already in place when it returns.
        form->OpenStepValue();
        ASSERT_NE(form->Variation().Family(), nullptr);
    }
};

// A newline at the very end adds no empty line, and an empty text gives no lines at all, so tests
// check the size before they index.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_P(VariationFixture, StepChoicesStartAtTheValueAndBadOnesAreRefused) {
    const std::vector<std::string> names = StepValueNames();
    // The input fields come first and the limits after them, which is why index kInputFieldCount -
    // 1 is the last field and back() the last limit.
    ASSERT_EQ(names.size(), kInputFieldCount + kLimitCount);
    EXPECT_EQ(names.front(), "Sd");
    EXPECT_EQ(names[kInputFieldCount - 1], "InputLevel");
    EXPECT_EQ(names.back(), std::string(Info(LimitInfos().back().id).name));
    // A negative zero must still be offered as "0", not "-0", in the check of Vamp below.
    design.limits[Limit::Vamp] = -0.0;
    // The checks sit inside the lambda and would pass unseen if the dialog did not open, so the
    // flag is asserted afterwards.
    bool opened = false;
    view.step_dialog = [&](StepSession& s) {
        opened = true;
        const StepChoices d = s.Defaults();
        EXPECT_EQ(d.value, "Vbx");
        // The ends are texts rounded to six significant digits, as the InputLevel check spells
        // out. Such rounding moves a value by at most 5e-6 of itself, which 1e-5 covers.
        EXPECT_NEAR(ParseEditValue(d.from), 0.5 * Shown(InputField::Vbx), 1e-5 * Shown(InputField::Vbx));
        EXPECT_NEAR(ParseEditValue(d.to), 2.0 * Shown(InputField::Vbx), 1e-5 * Shown(InputField::Vbx));
        EXPECT_EQ(d.count, "5");
        EXPECT_TRUE(d.log);
        EXPECT_EQ(s.UnitOf("Vbx"), Info(InputField::Vbx).unit);
        const StepChoices level = s.ChoicesFor("InputLevel");
        EXPECT_EQ(level.from, FormatSignificant(0.5 * Shown(InputField::InputLevel), 6));
        // A limit not set stands at 0: a linear step up from there.
        const StepChoices vamp = s.ChoicesFor("Vamp");
        EXPECT_EQ(vamp.from, "0");
        EXPECT_EQ(vamp.to, "1");
        EXPECT_FALSE(vamp.log);
        // Each row holds value, from, to, count and log. Names must match in case, so "vbx" is
        // refused. 51 steps are one too many, since 50 are accepted further down. An end at 0 or
        // below is refused for log steps, as it has no logarithm.
        const struct {
            const char* what;
            StepChoices c;
        } cases[] = {
            {"unknown value", {"Volume", "1", "2", "5", false}},
            {"value's case", {"vbx", "1", "2", "5", false}},
            {"from text", {"Vbx", "ten", "2", "5", false}},
            {"to empty", {"Vbx", "1", "", "5", false}},
            {"to not finite", {"Vbx", "1", "inf", "5", false}},
            {"one step", {"Vbx", "1", "2", "1", false}},
            {"51 steps", {"Vbx", "1", "2", "51", false}},
            {"steps not whole", {"Vbx", "1", "2", "5.5", false}},
            {"steps empty", {"Vbx", "1", "2", "", false}},
            {"equal ends", {"Vbx", "2", "2", "5", false}},
            {"log from 0", {"Vamp", "0", "10", "5", true}},
            {"log below 0", {"Vbx", "-1", "10", "5", true}},
        };
        for (const auto& c : cases) {
            std::string error;
            EXPECT_FALSE(s.Start(c.c, error)) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
            EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
            EXPECT_FALSE(s.Running()) << c.what;
            // A refused Start leaves no result behind, so Finish has nothing to hand over either.
            EXPECT_FALSE(s.Finish(error)) << c.what;
        }
        // The ends as typed, blanks around them and the steps' bounds included.
        std::string error;
        ASSERT_TRUE(s.Start({" Vamp ", " 10 ", "40", " 50 ", false}, error)) << error;
        WaitFor(s);
        ASSERT_TRUE(s.Finish(error)) << error;
        // Finish puts its summary into the same string that carries a refusal. The ends appear
        // without the blanks typed around them and with the unit added.
        EXPECT_EQ(error, "The graph shows 50 steps, from Vamp 10 V to Vamp 40 V.");
    };
    form->OpenStepValue();
    ASSERT_TRUE(opened);
    ASSERT_NE(form->Variation().Family(), nullptr);
    EXPECT_EQ(form->Variation().Family()->values.size(), 50u);
    EXPECT_EQ(design.recalculations, 0);
}

TEST_P(VariationFixture, AStepRunShowsItsFamilyOnTheGraph) {
    // SetUp has plotted already, so the count of redraws is compared with this start and not with
    // 0.
    const int redraws_before = redraws;
    EXPECT_FALSE(view.commands.have_variation);
    ShowAFamily();
    const StepFamily& f = *form->Variation().Family();
    ASSERT_EQ(f.values.size(), 5u);
    EXPECT_EQ(StepTargetName(f.target), "Vbx");
    // Five log steps from half to double the value stand at 0.5, 0.707, 1, 1.414 and 2 times it,
    // so the middle one, index 2, is the design's own.
    EXPECT_NEAR(f.values[2], Shown(InputField::Vbx), 1e-9 * Shown(InputField::Vbx));
    // A bigger box moves the Spl: every step's curve is its own.
    const std::size_t low = 100;
    for (std::size_t k = 1; k < f.steps.size(); ++k) {
        EXPECT_NE(f.steps[k].Amp(Curve::Spl)[low], f.steps[k - 1].Amp(Curve::Spl)[low]) << k;
    }
    EXPECT_TRUE(view.commands.have_variation);
    EXPECT_GT(redraws, redraws_before);
    EXPECT_EQ(design.recalculations, 0);
}

// Cancel leaves the graph and the design as they were, whether the run had
// gone on or had just completed when it heard.
TEST_P(VariationFixture, CancelChangesNothing) {
    // The default tolerances need the network switched in, or Start would find nothing to spread.
    // This comes before the family is shown, because a change of switches afterwards would make
    // that family stale.
    UseCompensator(true);
    ShowAFamily();
    // A copy, since the form's family is what the cancelled runs might replace.
    const std::vector<double> values = form->Variation().Family()->values;
    const ParameterSet before = design.Design();
    const int redraws_before = redraws;
    view.step_dialog = [](StepSession& s) {
        StepChoices c = s.ChoicesFor("Re");
        c.count = "50";
        std::string error;
        ASSERT_TRUE(s.Start(c, error)) << error;
        // Cancel follows Start at once, so the run may be at any stage. Finish must refuse in each
        // case, even if all 50 steps are done by then.
        s.Cancel();
        WaitFor(s);
        EXPECT_FALSE(s.Finish(error));
        EXPECT_EQ(error, "Cancelled: the graph is as it was.");
    };
    form->OpenStepValue();
    view.tolerance_dialog = [](ToleranceSession& s) {
        ToleranceChoices c = s.Defaults();
        // The largest count accepted, to keep the run going long enough for the second Start to
        // meet it and for the Cancel after the pause to land in the middle.
        c.samples = "100000";
        std::string text;
        ASSERT_TRUE(s.Start(c, text)) << text;
        EXPECT_FALSE(s.Start(c, text)) << "a second run while the first goes on";
        EXPECT_EQ(text, "The run started last is still going.");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.Cancel();
        WaitFor(s);
        EXPECT_FALSE(s.Finish(text));
        EXPECT_EQ(text, "Cancelled: the graph is as it was.");
    };
    form->OpenTolerances();
    // Closing the dialog mid-run stops it the same way.
    view.tolerance_dialog = [](ToleranceSession& s) {
        std::string text;
        ASSERT_TRUE(s.Start(s.Defaults(), text)) << text;
    };
    form->OpenTolerances();
    // The lambda returned without Cancel or Finish, so ending the session has to stop the run. The
    // work belongs to the fixture and outlives the session, so it can still be asked.
    EXPECT_FALSE(work.Running());
    ASSERT_NE(form->Variation().Family(), nullptr);
    EXPECT_EQ(form->Variation().Family()->values, values);
    // Neither tolerance run was finished, so the family shown before is still the only result.
    EXPECT_EQ(form->Variation().Tolerance(), nullptr);
    EXPECT_EQ(redraws, redraws_before);
    EXPECT_EQ(design.recalculations, 0);
    for (const InputFieldInfo& info : InputFields()) EXPECT_EQ(design.Design().Input(info.id), before.Input(info.id));
}

TEST_P(VariationFixture, ToleranceChoicesStartAtTheDefaultsAndBadOnesAreRefused) {
    UseCompensator(true);
    view.tolerance_dialog = [&](ToleranceSession& s) {
        const ToleranceChoices d = s.Defaults();
        EXPECT_EQ(d.class_percent, (std::array<std::string, kToleranceClassCount>{"1", "5", "0", "0"}));
        // An empty text means that the value follows its class. That differs from "0", which sets
        // a tolerance of its own; a class, in contrast, may not be empty.
        for (const std::string& v : d.value_percent) EXPECT_EQ(v, "");
        EXPECT_FALSE(d.driver_spreads);
        EXPECT_FALSE(d.gauss);
        EXPECT_EQ(d.samples, "1000");
        EXPECT_EQ(d.seed, FormatInt(static_cast<std::int64_t>(kDefaultToleranceSeed), 0));
        EXPECT_EQ(d.yield_db, "1");
        EXPECT_EQ(d.band_low, "1");  // the range swept
        EXPECT_EQ(d.band_high, "1000");
        // Changes one thing in the defaults, which are shown to start below, so a refusal can be
        // put down to that change alone.
        const auto with = [&d](auto change) {
            ToleranceChoices c = d;
            change(c);
            return c;
        };
        const std::size_t re = static_cast<std::size_t>(InputField::Re);
        // Percentages may not exceed 100, and samples end at 100000, which the cancel test runs.
        // "1e3" is refused although it equals 1000, because the count must be written as a whole
        // number.
        const struct {
            const char* what;
            ToleranceChoices c;
        } cases[] = {
            {"class below 0", with([](auto& c) { c.class_percent[0] = "-1"; })},
            {"class above 100", with([](auto& c) { c.class_percent[1] = "100.5"; })},
            {"class text", with([](auto& c) { c.class_percent[2] = "much"; })},
            {"class empty", with([](auto& c) { c.class_percent[3] = ""; })},
            {"value text", with([re](auto& c) { c.value_percent[re] = "5 %"; })},
            {"value above 100", with([re](auto& c) { c.value_percent[re] = "101"; })},
            {"nothing spread", with([](auto& c) { c.class_percent = {"0", "0", "0", "0"}; })},
            {"no samples", with([](auto& c) { c.samples = "0"; })},
            {"too many samples", with([](auto& c) { c.samples = "100001"; })},
            {"samples not whole", with([](auto& c) { c.samples = "1e3"; })},
            {"seed below 0", with([](auto& c) { c.seed = "-1"; })},
            {"seed empty", with([](auto& c) { c.seed = ""; })},
            {"window below 0", with([](auto& c) { c.yield_db = "-1"; })},
            {"window text", with([](auto& c) { c.yield_db = "one"; })},
            {"band at 0", with([](auto& c) { c.band_low = "0"; })},
            {"band reversed", with([](auto& c) { c.band_low = "200"; c.band_high = "20"; })},
            {"band without a sweep point", with([](auto& c) { c.band_low = "20.0001"; c.band_high = "20.0002"; })},
            {"band above the sweep", with([](auto& c) { c.band_low = "2000"; c.band_high = "3000"; })},
        };
        for (const auto& c : cases) {
            std::string error;
            EXPECT_FALSE(s.Start(c.c, error)) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
            EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
            EXPECT_FALSE(s.Running()) << c.what;
        }
        // The defaults run; switched out, a network's parts spread nothing.
        std::string error;
        EXPECT_TRUE(s.Start(d, error)) << error;
        // The run must be ended first, or the next Start would be refused because one is still
        // going and not for the reason tested.
        s.Stop();
        // Changed while the session is open: Start has to look at the switches as they are now.
        // Even a tolerance of 3 % typed for Rco1 itself then counts for nothing.
        design.settings.use_compensator = false;
        for (const char* rco1 : {"", "3"}) {
            ToleranceChoices c = d;
            c.value_percent[static_cast<std::size_t>(InputField::Rco1)] = rco1;
            EXPECT_FALSE(s.Start(c, error)) << rco1;
            EXPECT_EQ(error, "No value in use has a tolerance: there is nothing to spread.");
        }
    };
    form->OpenTolerances();
    // With no curve shown there is nothing to spread.
    shown = {};
    Plot(false);
    // The lambda above left the compensator out. It goes back in so that the refusal can come only
    // from the missing curve.
    UseCompensator(true);
    view.tolerance_dialog = [](ToleranceSession& s) {
        std::string error;
        EXPECT_FALSE(s.Start(s.Defaults(), error));
        EXPECT_EQ(error, "No curve is shown: tick one in the main window to see its spread.");
    };
    form->OpenTolerances();
    EXPECT_TRUE(form->Variation().Empty());
    EXPECT_EQ(design.recalculations, 0);
}

// A run spreads the shown curves, the same whatever the pool's size, and
// reports the yield and the ranking in aligned columns.
TEST_P(VariationFixture, AToleranceRunShowsTheSpreadTheYieldAndTheRanking) {
    UseCompensator(true);
    ToleranceChoices choices;
    std::string text;
    // The choices and the text are kept outside the lambda, because the second run below repeats
    // the one and is compared with the other.
    view.tolerance_dialog = [&](ToleranceSession& s) {
        choices = s.Defaults();
        choices.samples = "300";
        choices.gauss = true;
        choices.band_low = "20";
        choices.band_high = "200";
        ASSERT_TRUE(s.Start(choices, text)) << text;
        WaitFor(s);
        EXPECT_EQ(s.Progress(), 1.0);
        ASSERT_TRUE(s.Finish(text)) << text;
    };
    form->OpenTolerances();
    ASSERT_NE(form->Variation().Tolerance(), nullptr);
    const ToleranceResult& r = *form->Variation().Tolerance();
    ASSERT_EQ(r.spreads.size(), 1u);
    EXPECT_EQ(r.spreads[0].curve, Curve::Spl);
    // At every sweep point the spread must be nested: minimum, 5 % and 95 % percentiles, maximum.
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        const CurveSpread& a = r.spreads[0].amplitude;
        ASSERT_LE(a.min[i], a.p5[i]) << i;
        ASSERT_LE(a.p5[i], a.p95[i]) << i;
        ASSERT_LE(a.p95[i], a.max[i]) << i;
    }
    EXPECT_EQ(r.yield.samples, 300u);
    EXPECT_LE(r.yield.low, r.yield.yield);
    // The small slack allows for rounding where the yield and its upper bound coincide.
    EXPECT_LE(r.yield.yield, r.yield.high + 1e-12);
    EXPECT_TRUE(view.commands.have_variation);

    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 4u) << text;
    // A name column of 9 characters is followed by columns of 14, right-aligned: 9 + 3 * 14 = 51
    // characters here and 9 + 2 * 14 = 37 in the ranking. The substr calls below cut at 0, 9 and
    // 23 accordingly.
    EXPECT_EQ(lines[0], std::string(9, ' ') + "         share      95 % low     95 % high");
    EXPECT_EQ(lines[1].rfind("yield    ", 0), 0u) << text;
    EXPECT_EQ(lines[1].size(), lines[0].size()) << text;
    EXPECT_EQ(lines[2], std::string(9, ' ') + "      dB per %         at Hz");
    // Infinity lets the first row pass; from then on no row may be larger than the one before.
    double last = INFINITY;
    for (std::size_t k = 3; k < lines.size(); ++k) {
        ASSERT_EQ(lines[k].size(), lines[2].size()) << text;
        InputField f;
        ASSERT_TRUE(FindInputField(TrimBlanks(lines[k].substr(0, 9)), f)) << lines[k];
        // The compensator's resistors and capacitors only; largest first.
        EXPECT_NE(std::find(CompensatorComponents().begin(), CompensatorComponents().end(), f),
                  CompensatorComponents().end())
            << lines[k];
        // The order goes by size, so the sign is dropped before comparing.
        const double db = std::abs(ParseEditValue(TrimBlanks(lines[k].substr(9, 14))));
        EXPECT_LE(db, last) << text;
        last = db;
        const double freq = ParseEditValue(TrimBlanks(lines[k].substr(23, 14)));
        // The frequency reported must lie in the band typed, 20-200 Hz, and not just in the sweep.
        EXPECT_GE(freq, 20.0 * (1 - 1e-9)) << lines[k];
        EXPECT_LE(freq, 200.0 * (1 + 1e-9)) << lines[k];
    }

    // The other pool size gives the same result, to the bit.
    BackgroundWork other(GetParam() == 1 ? 2 : 1);
    ToleranceResult again;
    std::string again_text;
    // Built without the form, with a receiver that keeps the result here. The pool and the result
    // are declared first, so they outlive the session that refers to them.
    ToleranceSession session(other, design, {Curve::Spl}, [&again](ToleranceResult x) { again = std::move(x); });
    ASSERT_TRUE(session.Start(choices, again_text)) << again_text;
    WaitFor(session);
    ASSERT_TRUE(session.Finish(again_text));
    EXPECT_EQ(again_text, text);
    // Compared exactly, not within a tolerance: the choices carry the same seed, so neither the
    // samples drawn nor the way they are gathered may depend on how threads share the work.
    EXPECT_EQ(again.spreads[0].amplitude.p5, r.spreads[0].amplitude.p5);
    EXPECT_EQ(again.spreads[0].amplitude.max, r.spreads[0].amplitude.max);
    EXPECT_EQ(again.yield.passed, r.yield.passed);
}

// The driver preset, a value's own tolerance over its class's, and no yield
// without a window.
TEST_P(VariationFixture, ThePresetAndTheValuesOwnTolerancesDecideWhatIsRanked) {
    const auto re = static_cast<std::size_t>(InputField::Re);
    const auto vbx = static_cast<std::size_t>(InputField::Vbx);
    // An empty text for Re lets the preset apply, "0" takes Re out of it, and "2" spreads Re
    // without any preset.
    const struct {
        const char* what;
        bool preset;
        const char* re_percent;
        const char* vbx_percent;
        std::vector<std::string> ranked;  // sorted by name
    } cases[] = {
        {"the preset", true, "", "", {"Bl", "Cms", "Mms", "Re", "Rms"}},
        {"Re's own 0 over the preset", true, "0", "", {"Bl", "Cms", "Mms", "Rms"}},
        {"Re's own alone, and the box's", false, "2", "3", {"Re", "Vbx"}},
    };
    for (const auto& c : cases) {
        std::string text;
        view.tolerance_dialog = [&](ToleranceSession& s) {
            ToleranceChoices choices = s.Defaults();
            // With every class at 0, a value can be ranked only through the preset or its own
            // tolerance.
            choices.class_percent = {"0", "0", "0", "0"};
            choices.driver_spreads = c.preset;
            choices.value_percent[re] = c.re_percent;
            choices.value_percent[vbx] = c.vbx_percent;
            choices.samples = "20";
            choices.yield_db = " ";
            ASSERT_TRUE(s.Start(choices, text)) << c.what << ": " << text;
            WaitFor(s);
            ASSERT_TRUE(s.Finish(text)) << c.what;
        };
        form->OpenTolerances();
        const std::vector<std::string> lines = Lines(text);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].find("yield"), std::string::npos) << c.what;
        std::vector<std::string> ranked;
        for (std::size_t k = 1; k < lines.size(); ++k) ranked.emplace_back(TrimBlanks(lines[k].substr(0, 9)));
        // The report is ordered by effect, which is not the point here; sorting by name compares
        // just which values are ranked.
        std::sort(ranked.begin(), ranked.end());
        EXPECT_EQ(ranked, c.ranked) << c.what << "\n" << text;
    }
}

// The comparison to the bit swaps 1 and 2 for its second pool, so a further size here would need
// that choice looked at again.
INSTANTIATE_TEST_SUITE_P(Pools, VariationFixture, ::testing::Values(std::size_t{1}, std::size_t{2}));

// The extra curves shown beside the twelve are spread too, Max SPL against
// the design's own limits; with only extras shown a run still has work.
TEST(ToleranceSessionExtras, ShownExtraCurvesAreSpreadWithTheDesignsLimits) {
    FormDesign design;
    design.settings.use_compensator = true;
    // Set before the run, as Max SPL is worked out against the design's limits.
    design.limits[Limit::Xmax] = 3.0;
    BackgroundWork work(1);
    ToleranceResult result;
    ToleranceSession session(work, design, {}, [&result](ToleranceResult r) { result = std::move(r); });
    // The list of ordinary curves is empty, so the extras must be named before Start, which
    // refuses a run with no curve. The results come back in the order given here.
    session.SpreadExtraCurves({ExtraCurve::MaxSpl, ExtraCurve::GroupDelay});
    ToleranceChoices choices = session.Defaults();
    choices.samples = "50";
    std::string text;
    ASSERT_TRUE(session.Start(choices, text)) << text;
    for (int i = 0; i < 20000 && session.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(session.Finish(text)) << text;
    ASSERT_EQ(result.extra_spreads.size(), 2u);
    EXPECT_EQ(result.extra_spreads[0].curve, ExtraCurve::MaxSpl);
    EXPECT_EQ(result.extra_spreads[1].curve, ExtraCurve::GroupDelay);
    // Xmax binds somewhere in the range, so Max SPL holds values and spreads.
    bool spread = false;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        const CurveSpread& a = result.extra_spreads[0].amplitude;
        // Max SPL need not have a finite value at every frequency, so points without one are
        // passed over and a single point with some width is enough.
        if (std::isfinite(a.nominal[i]) && a.max[i] > a.min[i]) spread = true;
    }
    EXPECT_TRUE(spread);
}

}  // namespace
}  // namespace korvanel
