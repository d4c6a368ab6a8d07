/*
 * Tests the computing of a family of curve sets, one for each value that a parameter or limit is
 * stepped through. The reference is a separate design with the same value entered by hand and
 * swept on its own, and the two must agree to the bit. Other tests run the same request on one and
 * on two workers, and check refused and cancelled requests, progress reports and step labels.
 * Parameters are read through Design::Params, which updates the compensator values first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/headroom/headroom_curves.h"
#include "core/model/sweep.h"
#include "core/variation/step_family.h"

namespace korvanel {
namespace {

// The default design as the main window holds it after start, with the limits given.
struct Design {
    // The form has to be declared before the fields: members are initialised in declaration order,
    // and the fields are built from the form.
    ParameterForm form;
    MemoryInputFields fields{form};
    Limits limits;
    Design() {
        form.WriteDefaults(fields);
        limits[Limit::Xmax] = 5;
        limits[Limit::Vamp] = 20;
    }
    // Updates the compensator values on every call, so that they follow a value typed since the
    // last one. The reference returned points into the form and lives as long as the design.
    const ParameterSet& Params() {
        form.UpdateCompensatorValues();
        return form.Params();
    }
};

// Stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the same bits match.
bool SameBits(const CurveStore& a, const CurveStore& b) {
    return std::memcmp(&a.amplitude, &b.amplitude, sizeof a.amplitude) == 0 &&
           std::memcmp(&a.phase, &b.phase, sizeof a.phase) == 0 &&
           std::memcmp(&a.extra.amplitude, &b.extra.amplitude, sizeof a.extra.amplitude) == 0 &&
           a.extra.binding == b.extra.binding;
}

// A step's curves are those of the design with the step's value typed into
// its field (or set as the limit), to the bit: fields with derived elements
// (Bl, Cms, Mms, Sd, Vbx, Rbx, the gyrator), the input level and a limit.
TEST(StepFamily, EachStepEqualsTheValueTyped) {
    struct Case {
        const char* name;
        double from, to;
        int count;
        bool log;
        std::size_t index;
        const char* typed;
    };
    // The index picks the step whose value equals the typed text. Vbx from 30 to 50 in 3 linear
    // steps gives 30, 40, 50, so index 1 is 40; from 10 to 1000 in 3 logarithmic steps it gives
    // 10, 100, 1000, so index 2 is 1000.
    const Case cases[] = {
        {"Vbx", 30, 50, 3, false, 1, "40"},   {"Vbx", 10, 1000, 3, true, 2, "1000"},
        {"Bl", 5, 9, 5, false, 2, "7"},       {"Bl", 0, 4, 3, false, 0, "0"},
        {"Cms", 0.5, 1.5, 3, false, 0, "0.5"}, {"Mms", 20, 60, 3, false, 1, "40"},
        {"Sd", 200, 600, 3, false, 1, "400"}, {"Rbx", 1, 9, 3, false, 1, "5"},
        {"Rgy1", 1, 3, 3, false, 1, "2"}, {"Cco1", 1, 100, 3, true, 2, "100"},
        {"InputLevel", 1, 4, 4, false, 2, "3"}, {"Xmax", 2, 8, 4, false, 1, "4"},
    };
    const SweepSettings settings = SettingsForRange(kDefaultRangeIndex, true, true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design design;
        StepRequest request;
        ASSERT_TRUE(FindStepTarget(c.name, request.target));
        request.from = c.from;
        request.to = c.to;
        request.count = c.count;
        request.log = c.log;
        StepFamily family;
        std::string error;
        TaskRunner runner(2);
        ASSERT_TRUE(ComputeStepFamily(request, design.Params(), design.limits, settings, runner, family, error))
            << error;
        ASSERT_EQ(family.steps.size(), static_cast<std::size_t>(c.count));
        ASSERT_EQ(family.values.size(), static_cast<std::size_t>(c.count));

        Design typed;
        // A limit has no text field in the form, so it takes the family's own value and the typed
        // text goes unused.
        if (request.target.is_limit) {
            typed.limits[request.target.limit] = family.values[c.index];
        } else {
            typed.fields.WriteText(request.target.field, c.typed);
        }
        auto plain = std::make_unique<CurveStore>();
        SweepCurves(typed.Params(), settings, *plain);
        // Goes second because it adds to the store that the sweep has just filled.
        ComputeExtraCurves(typed.Params(), settings, typed.limits, *plain);
        EXPECT_TRUE(SameBits(family.steps[c.index], *plain));
        // The other steps differ: the value does reach the curves.
        EXPECT_FALSE(SameBits(family.steps[c.index == 0 ? 1 : 0], *plain));
    }
}

// The first request is refused for its count, 51 being one more than the 50 named in the message.
// The second has a count of 5 but asks for logarithmic steps from 0, and no constant ratio leads
// from 0 to 50.
TEST(StepFamily, RefusedRequestsLeaveTheFamilyAlone) {
    Design design;
    const SweepSettings settings = SettingsForRange(kDefaultRangeIndex, false, false, false);
    StepRequest request;
    ASSERT_TRUE(FindStepTarget("Vbx", request.target));
    request.from = 0;
    request.to = 50;
    request.count = 51;
    StepFamily family;
    std::string error;
    TaskRunner runner(2);
    EXPECT_FALSE(ComputeStepFamily(request, design.Params(), design.limits, settings, runner, family, error));
    EXPECT_NE(error.find("2 to 50"), std::string::npos) << error;
    request.count = 5;
    request.log = true;
    // Emptied so that the next check cannot pass on text left from the first refusal.
    error.clear();
    EXPECT_FALSE(ComputeStepFamily(request, design.Params(), design.limits, settings, runner, family, error));
    EXPECT_NE(error.find("above 0"), std::string::npos) << error;
    EXPECT_TRUE(family.steps.empty());
    EXPECT_TRUE(family.values.empty());
}

// The steps are shared out over the workers as they come free; each step
// still comes out the same to the bit, whoever swept it and after which step.
TEST(StepFamily, SameBitsOnOneOrTwoWorkers) {
    const SweepSettings settings = SettingsForRange(kDefaultRangeIndex, true, true, true);
    for (const char* name : {"Vbx", "Bl", "Xmax"}) {
        SCOPED_TRACE(name);
        Design design;
        StepRequest request;
        ASSERT_TRUE(FindStepTarget(name, request.target));
        // Twenty logarithmic steps from 2 to 80 differ by a constant ratio of about 1.21, and
        // their number is well above that of the workers.
        request.from = 2;
        request.to = 80;
        request.count = 20;
        request.log = true;
        TaskRunner one(1), two(2);
        StepFamily a, b;
        std::string error;
        ASSERT_TRUE(ComputeStepFamily(request, design.Params(), design.limits, settings, one, a, error)) << error;
        std::size_t last_done = 0, reports = 0;
        ASSERT_TRUE(ComputeStepFamily(request, design.Params(), design.limits, settings, two, b, error,
                                      [&](std::size_t done, std::size_t count) {
                                          EXPECT_EQ(count, 20u);
                                          // The count of finished steps may repeat between reports
                                          // but must not fall, and the last report must give all
                                          // 20.
                                          EXPECT_GE(done, last_done);
                                          last_done = done;
                                          ++reports;
                                      }))
            << error;
        EXPECT_EQ(last_done, 20u);
        EXPECT_GT(reports, 0u);
        ASSERT_EQ(a.steps.size(), b.steps.size());
        for (std::size_t i = 0; i < a.steps.size(); ++i) EXPECT_TRUE(SameBits(a.steps[i], b.steps[i])) << i;
        EXPECT_EQ(a.values, b.values);
    }
}

TEST(StepFamily, CancelledRunSaysSo) {
    Design design;
    const SweepSettings settings = SettingsForRange(kDefaultRangeIndex, true, true, true);
    StepRequest request;
    ASSERT_TRUE(FindStepTarget("Vbx", request.target));
    request.from = 20;
    request.to = 80;
    request.count = 20;
    TaskRunner runner(2);
    StepFamily family;
    std::string error;
    // The empty braces leave out the progress callback; the last argument asks for a cancel
    // whenever it is called. A cancelled run returns false like a refused one, so the error text
    // is what tells them apart.
    EXPECT_FALSE(ComputeStepFamily(request, design.Params(), design.limits, settings, runner, family, error, {},
                                   [] { return true; }));
    EXPECT_EQ(error, "cancelled");
}

// Whole values print without decimals, as 30 does, and 2.5 keeps its fraction. The unit of a field
// is read from its table entry, that of the limit is spelled out.
TEST(StepFamily, LabelNamesTheValueInItsUnit) {
    StepTarget t;
    ASSERT_TRUE(FindStepTarget("Vbx", t));
    EXPECT_EQ(StepLabel(t, 30), "Vbx 30 " + std::string(Info(InputField::Vbx).unit));
    ASSERT_TRUE(FindStepTarget("Xmax", t));
    EXPECT_EQ(StepLabel(t, 2.5), "Xmax 2.5 mm");
}

}  // namespace
}  // namespace korvanel
