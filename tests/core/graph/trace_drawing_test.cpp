#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "core/graph/graph_scales.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/rounding.h"
#include "core/graph/trace_drawing.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using testing::kNaN;
using testing::kInf;
constexpr Color kTraceColor = 0x123456;

using Point = std::pair<int, int>;

// A trace drawn with the default scales, as a grid drawing leaves them.
struct Trace {
    GraphScales scales;
    RecordingCanvas canvas;
    Trace() { scales.ComputeSpans(); }

    Trace& Amplitude(const std::vector<double>& samples, std::int32_t last = -1) {
        DispAmplitudeTrace(canvas, scales, last < 0 ? static_cast<std::int32_t>(samples.size()) - 1 : last,
                           kTraceColor, samples);
        return *this;
    }
    Trace& Phase(const std::vector<double>& samples) {
        DispPhaseTrace(canvas, scales, static_cast<std::int32_t>(samples.size()) - 1, kTraceColor, samples);
        return *this;
    }
    // Every point the pen went to, in order, with whether it moved there
    // without drawing.
    std::vector<std::pair<Point, bool>> Path() const {
        std::vector<std::pair<Point, bool>> p;
        for (const RecordedCall& c : canvas.Calls()) {
            if (c.call == CanvasCall::MoveTo || c.call == CanvasCall::LineTo)
                p.push_back({{c.x, c.y}, c.call == CanvasCall::MoveTo});
        }
        return p;
    }
    std::vector<int> Ys() const {
        std::vector<int> ys;
        for (const auto& [pt, moved] : Path()) ys.push_back(pt.second);
        return ys;
    }
};

struct ValueCase {
    double sample;
    int y;
};

TEST(TraceDrawingTest, AmplitudeScale) {
    for (const ValueCase& c : {ValueCase{50, 342}, ValueCase{10, 608}, ValueCase{150, 9}, ValueCase{-5, 675},
                               ValueCase{0, 675}, ValueCase{100, 9}}) {
        Trace t;
        t.Amplitude({c.sample, c.sample});
        EXPECT_EQ(t.Ys(), (std::vector<int>{c.y, c.y})) << c.sample;
    }
}

TEST(TraceDrawingTest, PhaseScale) {
    for (const ValueCase& c : {ValueCase{0, 409}, ValueCase{90, 275}, ValueCase{180, 142}, ValueCase{-180, 675},
                               ValueCase{-45, 475}}) {
        Trace t;
        t.Phase({c.sample, c.sample});
        EXPECT_EQ(t.Ys(), (std::vector<int>{c.y, c.y})) << c.sample;
    }
}

TEST(TraceDrawingTest, SamplesSpreadAcrossPlotWidth) {
    Trace t;
    t.Amplitude(std::vector<double>(1001, 50.0));
    const auto path = t.Path();
    ASSERT_EQ(path.size(), 1001u);
    EXPECT_EQ(path[0], std::make_pair(Point{30, 342}, true));
    for (const auto& [i, x] : {std::pair{1, 31}, {25, 54}, {75, 100}, {500, 500}, {1000, 970}}) {
        EXPECT_EQ(path[static_cast<std::size_t>(i)].first.first, x) << i;
        EXPECT_FALSE(path[static_cast<std::size_t>(i)].second);
    }
    EXPECT_EQ(t.canvas.Lines().size(), 1000u);
    for (const DrawnLine& l : t.canvas.Lines()) EXPECT_EQ(l.color, kTraceColor);
}

// Distinct heights per sample, so every segment can be told apart.
std::vector<double> Zigzag(std::size_t n) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<double>(i % 300) - 150.0;
    return v;
}

TEST(TraceDrawingTest, PhaseDashesAreTenSegmentsFromEveryOddTen) {
    Trace t;
    t.Phase(Zigzag(1001));
    const auto path = t.Path();
    ASSERT_EQ(path.size(), 1001u);
    std::vector<DrawnLine> expected;
    for (std::size_t i = 1; i <= 1000; ++i) {
        if ((i / 10) % 2 == 1) {
            const Point a = path[i - 1].first, b = path[i].first;
            expected.push_back({a.first, a.second, b.first, b.second, kTraceColor});
        }
    }
    ASSERT_EQ(expected.size(), 500u);  // 50 dashes: points 9-19, 29-39, ..., 989-999
    EXPECT_EQ(t.canvas.Lines(), expected);
    EXPECT_EQ(t.canvas.CurrentPenStyle(), PenStyle::Clear);

    // The amplitude trace after it is solid again from its first segment.
    t.Amplitude({10, 20, 30});
    ASSERT_EQ(t.canvas.Lines().size(), 502u);
    EXPECT_EQ(t.canvas.Lines()[500], (DrawnLine{30, 608, 500, 542, kTraceColor}));
}

// A NaN lifts the pen; infinities and values of any size run along the edges.
TEST(TraceDrawingTest, NonFiniteAndHugeSamples) {
    Trace t;
    t.Amplitude({50, 50, kNaN, 50, kInf, -kInf, 1e308, -1e308, std::numeric_limits<double>::max(), kNaN, kNaN, 10},
                11);
    const auto path = t.Path();
    const std::vector<std::pair<Point, bool>> expected{
        {{30, 342}, true},  {{115, 342}, false}, {{286, 342}, true},  {{372, 9}, false},
        {{457, 675}, false}, {{543, 9}, false},   {{628, 675}, false}, {{714, 9}, false},
        {{970, 608}, true}};
    EXPECT_EQ(path, expected);
    EXPECT_EQ(t.canvas.Lines().size(), 6u);

    Trace lead;
    lead.Amplitude({kNaN, 50, 50});
    ASSERT_EQ(lead.Path().size(), 2u);
    EXPECT_TRUE(lead.Path()[0].second);
}

TEST(TraceDrawingTest, NoSpanYetDrawsOnTheEdgesWithoutFault) {
    GraphScales scales;  // no grid drawn: spans are zero
    RecordingCanvas canvas;
    const std::vector<double> samples{5, -5, 0, kInf};
    DispAmplitudeTrace(canvas, scales, 3, kTraceColor, samples);
    ASSERT_EQ(canvas.Lines().size(), 1u);  // the 0 / 0 sample is a gap
    EXPECT_EQ(canvas.Lines()[0], (DrawnLine{30, 9, 343, 675, kTraceColor}));
}

TEST(TraceDrawingTest, DegenerateArguments) {
    Trace none;
    none.Amplitude({50}, 0);
    EXPECT_TRUE(none.Path().empty());

    // A trace shorter than its last index keeps its x positions.
    Trace shorter;
    shorter.Amplitude({50, 50, 50}, 4);
    ASSERT_EQ(shorter.Path().size(), 3u);
    EXPECT_EQ(shorter.Path()[2].first.first, 30 + 470);
}

// The coordinates are rounded without the maths library; the result must be
// that of rounding half to even and limiting: ties both ways, both signs,
// the neighbours of ties, the limits, and a wide spread of plain values.
TEST(TraceDrawingTest, RoundClampedRoundsHalfToEvenWithinLimits) {
    const auto reference = [](double v, std::int32_t lo, std::int32_t hi) {
        if (!(v > lo)) return lo;
        if (!(v < hi)) return hi;
        return static_cast<std::int32_t>(RoundHalfEven(v));
    };
    std::vector<double> values{0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 665.5, 664.5, 666.0, -1e300, 1e300,
                               kInf, -kInf, 2147483646.5, -2147483647.5};
    for (double tie = -20.5; tie <= 20.5; tie += 1.0) {
        values.push_back(tie);
        values.push_back(std::nextafter(tie, -kInf));
        values.push_back(std::nextafter(tie, kInf));
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
    for (int k = 0; k < 100000; ++k) values.push_back(spread(random));
    for (const auto& [lo, hi] : {std::pair{0, 666}, {-1000, 1000}, {0, 1 << 20},
                                 {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}}) {
        for (const double v : values) ASSERT_EQ(RoundClamped(v, lo, hi), reference(v, lo, hi)) << v << " " << lo;
    }
}

// A trace finds its columns without dividing; they must be TracePoint's for
// every sample of every length a trace may have.
TEST(TraceDrawingTest, TraceColumnsAreTracePointsColumns) {
    GraphScales scales;
    scales.ComputeSpans();
    for (std::int32_t last = 1; last <= 3000; ++last) {
        const std::vector<double> flat(static_cast<std::size_t>(last) + 1, 50.0);
        RecordingCanvas canvas;
        DispAmplitudeTrace(canvas, scales, last, kTraceColor, flat);
        std::int64_t i = 0;
        for (const RecordedCall& c : canvas.Calls()) {
            if (c.call != CanvasCall::MoveTo && c.call != CanvasCall::LineTo) continue;
            int x = 0, y = 0;
            ASSERT_TRUE(TracePoint(scales.AmplitudeShift(), scales.AmplitudeSpan(), last, i, 50.0, x, y));
            ASSERT_EQ(c.x, x) << last << " " << i;
            ASSERT_EQ(c.y, y);
            ++i;
        }
        ASSERT_EQ(i, last + 1);
    }
}

}  // namespace
}  // namespace korvanel
