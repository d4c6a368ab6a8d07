// The time plot on the recording canvas: what the decimation keeps, where
// the ticks fall, which limits are drawn and in which colour.
#include "core/timeplot/time_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/graph/recording_canvas.h"

namespace korvanel {
namespace {

using Columns = std::map<ChainSignal, std::vector<double>>;

// The run's rows handed over in blocks of an awkward size, as the chain does.
TimeTraces Traces(const Columns& cols, double rate, std::size_t max_bins = TimeTraces::kDefaultBins) {
    // The first column sets the row count for all, so the map must not be empty and its columns
    // must be equally long; a shorter one would be read past its end.
    const std::size_t rows = cols.begin()->second.size();
    TimeTraces t(rows, rate, max_bins);
    // 5000 rows make fifteen blocks of 333 and a last one of 5, so both the block edges inside a
    // bin and a short final block are exercised.
    for (std::size_t first = 0; first < rows; first += 333) {
        TimeBlock b;
        b.first = first;
        b.count = std::min<std::size_t>(333, rows - first);
        b.rate = rate;
        // Signals that are not in the map get no pointer here, which is how a test builds a run
        // that lacks a signal.
        for (const auto& [s, v] : cols) b.column[static_cast<std::size_t>(s)] = v.data() + first;
        t.Rows(b);
    }
    return t;
}

// Repeatable pseudo-random values in [-1, 1): the upper 24 bits of a 32-bit generator, divided by
// 2^24 and then stretched. The first value is about -0.959. Each call starts from the same state,
// so a longer result begins with the values of a shorter one.
std::vector<double> Noise(std::size_t n) {
    std::vector<double> v(n);
    std::uint32_t x = 12345;
    for (double& d : v) {
        x = x * 1664525u + 1013904223u;
        d = static_cast<double>(x >> 8) / 16777216.0 * 2.0 - 1.0;
    }
    return v;
}

TEST(TimeTraces, DecimationKeepsEachColumnsExtremesAndEnds) {
    // Bins of one row, of several, and more columns than bins.
    struct Case {
        std::size_t rows, max_bins;
        int columns;
    };
    // At most 700 bins for 5000 rows forces at least 8 rows into a bin, while 50 rows over 400
    // columns must leave most columns empty.
    for (const Case c : {Case{5000, 1u << 15, 101}, Case{5000, 700, 101}, Case{50, 1u << 15, 400}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.max_bins << " bins, " << c.columns << " columns");
        const double rate = 1000.0;
        const std::vector<double> v = Noise(c.rows);
        const TimeTraces t = Traces({{ChainSignal::SpeakerX, v}}, rate, c.max_bins);
        ASSERT_LE(t.Bins(ChainSignal::SpeakerX).size(), c.max_bins);
        const ColumnSpans got = DecimateToColumns(t.Bins(ChainSignal::SpeakerX),
                                                  static_cast<double>(t.RowsPerBin()) / rate, t.EndTime(), c.columns);
        // Brute force: each row goes to the column of its bin's start.
        std::vector<std::vector<double>> want(static_cast<std::size_t>(c.columns));
        for (std::size_t r = 0; r < c.rows; ++r) {
            // The integer division comes first and drops the remainder: with 8 rows to a bin, row
            // 21 goes to 21 / 8 * 8 = 16, which is 0.016 s at this rate.
            const double start = static_cast<double>(r / t.RowsPerBin() * t.RowsPerBin()) / rate;
            // There are columns - 1 steps between the first and last column, so time 0 lands on
            // column 0 and the end time on the last: with 101 columns, half the end time is column
            // 50.
            const auto col = static_cast<std::size_t>(std::round(start / t.EndTime() * (c.columns - 1)));
            want[col].push_back(v[r]);
        }
        for (std::size_t col = 0; col < want.size(); ++col) {
            ASSERT_EQ(got.filled[col], !want[col].empty()) << "column " << col;
            // An empty column has no extremes, and dereferencing min_element of an empty vector
            // would be undefined.
            if (want[col].empty()) continue;
            const ValueSpan& s = got.span[col];
            // Exact equality is right because the spans hold values picked from the rows, not
            // computed ones.
            EXPECT_EQ(s.min, *std::min_element(want[col].begin(), want[col].end())) << "column " << col;
            EXPECT_EQ(s.max, *std::max_element(want[col].begin(), want[col].end())) << "column " << col;
            EXPECT_EQ(s.first, want[col].front()) << "column " << col;
            EXPECT_EQ(s.last, want[col].back()) << "column " << col;
        }
        EXPECT_TRUE(got.filled.front() && got.filled.back());
    }
}

TEST(TimeTraces, PeakAndValueAtReadTheRows) {
    std::vector<double> v(100, 0.0);
    v[37] = -2.5;
    v[60] = 1.0;
    const TimeTraces t = Traces({{ChainSignal::AmpV, v}}, 100.0);
    // The peak is a magnitude: -2.5 outweighs the 1.0 in row 60. A signal that the run lacks has
    // peak 0, the same as a silent one, so Has is what tells them apart.
    EXPECT_EQ(t.Peak(ChainSignal::AmpV), 2.5);
    EXPECT_EQ(t.Peak(ChainSignal::Pressure), 0.0);
    EXPECT_FALSE(t.Has(ChainSignal::Pressure));
    double got = 0.0;
    ASSERT_TRUE(t.ValueAt(ChainSignal::AmpV, 0.3704, got));  // nearest row 37
    EXPECT_EQ(got, -2.5);
    ASSERT_TRUE(t.ValueAt(ChainSignal::AmpV, 99.0, got));  // past the end: the last row
    EXPECT_EQ(got, 0.0);
    EXPECT_FALSE(t.ValueAt(ChainSignal::Pressure, 0.1, got));
}

TEST(TimeAxis, TicksAtRoundStepsInTheRunsUnit) {
    struct Case {
        double end;
        int width;
        double step;
        std::vector<std::string> labels;  // the first ones and the last
    };
    // Each step is the finest round one that still leaves 80 pixels a label: for 0.3 s on 940
    // pixels, 0.05 s gives 157 pixels, while 0.02 s would give 63. Runs shorter than 1 s are
    // labelled in ms. The 600 s run has just four ticks, so its fourth label is also its last.
    const Case cases[] = {
        {1.0, 940, 0.1, {"0 s", "0.1 s", "0.2 s", "0.3 s", "1 s"}},
        {0.05, 940, 0.005, {"0 ms", "5 ms", "10 ms", "15 ms", "50 ms"}},
        {0.3, 940, 0.05, {"0 ms", "50 ms", "100 ms", "150 ms", "300 ms"}},
        {600.0, 400, 200.0, {"0 s", "200 s", "400 s", "600 s", "600 s"}},
        {0.999, 940, 0.1, {"0 ms", "100 ms", "200 ms", "300 ms", "900 ms"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        const TimeAxis a = MakeTimeAxis(c.end, c.width);
        EXPECT_DOUBLE_EQ(a.step, c.step);
        ASSERT_GE(a.ticks.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(a.ticks[i].label, c.labels[i]);
        EXPECT_EQ(a.ticks.back().label, c.labels[4]);
        // The small slack allows for rounding when a tick falls on the end itself, as 600 s does
        // with steps of 200 s.
        EXPECT_LE(a.ticks.back().t, c.end * (1 + 1e-9));
        EXPECT_GE(static_cast<double>(c.width) / (c.end / a.step), 80.0);  // room for each label
    }
    // A run of no length still gets one tick, and must not lead to a division by its zero end
    // time.
    EXPECT_EQ(MakeTimeAxis(0.0, 940).ticks.size(), 1u);
}

struct PlotFixture : testing::Test {
    GraphGeometry g{600, 400};
    std::vector<double> x = std::vector<double>(200, 0.001), p = Noise(200), vl = std::vector<double>(200, 0.5);
    // Built from x, p and vl, which must stay declared above it, since members are initialised in
    // order of declaration.
    TimeTraces traces = Traces({{ChainSignal::SpeakerX, x}, {ChainSignal::Pressure, p}, {ChainSignal::Vlowup, vl}},
                               1000.0);
    TimePlot plot;
    void SetUp() override {
        plot.traces = &traces;
        plot.colors = DefaultTraceColors();
        plot.shown = {ChainSignal::Pressure, ChainSignal::SpeakerX};
    }
    // The horizontal line pieces of `color` on row y.
    static int PiecesOnRow(const RecordingCanvas& c, Color color, int y) {
        // Pieces with x1 == x2 are single points or uprights of a trace, so they are left out of
        // the count.
        return static_cast<int>(std::count_if(c.Lines().begin(), c.Lines().end(), [&](const DrawnLine& l) {
            return l.color == color && l.y1 == y && l.y2 == y && l.x1 != l.x2;
        }));
    }
};

TEST_F(PlotFixture, LimitLinesAreDashedAtPlusAndMinusTheLimitOfTheShownSignals) {
    plot.limits[Limit::Xmax] = 4.0;   // mm: 0.004 m, full scale 0.005 m
    plot.limits[Limit::Vamp] = 10.0;  // AmpV not shown
    plot.limits[Limit::Vline] = 2.0;  // Vlowup not shown at first
    RecordingCanvas c;
    DrawTimePlot(c, plot, g);
    const Color xc = plot.colors.Of(Curve::SpeakerX);
    // The data peak at 0.001 m, so it is the limit of 0.004 m that raises the full scale this far;
    // otherwise the limit lines would lie off the plot.
    EXPECT_EQ(FullScaleOf(plot, ChainSignal::SpeakerX), 0.005);
    const int up = ValueToY(0.004, 0.005, g), down = ValueToY(-0.004, 0.005, g);
    // The trace has the same colour but runs on the row of 0.001 m, so it adds nothing to this
    // count.
    EXPECT_GT(PiecesOnRow(c, xc, up), 10);  // dashes, not one line
    EXPECT_EQ(PiecesOnRow(c, xc, up), PiecesOnRow(c, xc, down));
    const Color lc = plot.colors.Of(Curve::LowUp);
    EXPECT_EQ(PiecesOnRow(c, lc, ValueToY(2.0, 2.0, g)), 0);

    plot.shown.push_back(ChainSignal::Vlowup);
    plot.shown.push_back(ChainSignal::AmpV);  // the run lacks it: left out
    // The canvas gathers drawings, so without this the pieces and texts of the first plot would be
    // counted again.
    c.Clear();
    DrawTimePlot(c, plot, g);
    EXPECT_GT(PiecesOnRow(c, lc, ValueToY(-2.0, 2.0, g)), 10);
    EXPECT_EQ(PiecesOnRow(c, plot.colors.Of(Curve::AmpV), ValueToY(10.0, 10.0, g)), 0);
    const auto has_text = [&c](const std::string& t) {
        return std::any_of(c.Texts().begin(), c.Texts().end(), [&](const DrawnText& d) { return d.text == t; });
    };
    EXPECT_TRUE(has_text("- - Xmax 0.004 m"));
    EXPECT_TRUE(has_text("- - Vline 2 V"));
    EXPECT_TRUE(has_text("SpeakerX, full scale 0.005 m"));
    EXPECT_FALSE(has_text("- - Vamp 10 V"));
}

TEST_F(PlotFixture, TracesSpanEachColumnInTheMatchingCurvesColour) {
    RecordingCanvas c;
    DrawTimePlot(c, plot, g);
    const Color pc = plot.colors.Of(Curve::Spl);
    const double full = FullScaleOf(plot, ChainSignal::Pressure);
    // The first column holds rows 0 and 1 (of 200 over 570 columns only row 0).
    const int x0 = g.PlotLeft();
    // With 200 rows over some 570 columns, neighbouring rows lie nearly three columns apart, so
    // the span of this column shrinks to a single point.
    const DrawnLine want{x0, ValueToY(p[0], full, g), x0, ValueToY(p[0], full, g), pc};
    EXPECT_NE(std::find(c.Lines().begin(), c.Lines().end(), want), c.Lines().end());
    // Every pressure line stays on the plot; the excursion is a flat line at 0.001 m.
    for (const DrawnLine& l : c.Lines()) {
        if (l.color != pc) continue;
        EXPECT_GE(std::min(l.y1, l.y2), g.PlotTop());
        EXPECT_LE(std::max(l.y1, l.y2), g.PlotBottom());
    }
    const int xy = ValueToY(0.001, FullScaleOf(plot, ChainSignal::SpeakerX), g);
    // No limits are set in this test, so the pieces on this row belong to the trace and not to
    // dashes.
    EXPECT_GT(PiecesOnRow(c, plot.colors.Of(Curve::SpeakerX), xy), 100);
    EXPECT_EQ(TimeSignalColor(ChainSignal::Vlowup, plot.colors), plot.colors.Of(Curve::LowUp));
    EXPECT_EQ(TimeSignalColor(ChainSignal::AmpI, plot.colors), plot.colors.Of(Curve::AmpI));
}

TEST_F(PlotFixture, ReadoutGivesTheTimeAndEachShownSignalsValue) {
    // One column covers about 0.35 ms while rows are 1 ms apart, so the nearest row is still the
    // one at 100 ms. This x hides the fixture's column of the same name.
    const int x = TimeToX(0.1, traces.EndTime(), g);
    const std::vector<ReadoutLine> r = TimeReadout(plot, x, g);
    // The time comes first, then one line a signal in the order of plot.shown: pressure, then
    // excursion.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, "t = 100 ms");  // the column's time, rounded to its row
    EXPECT_EQ(r[1].color, plot.colors.Of(Curve::Spl));
    EXPECT_EQ(r[2].text, "SpeakerX: 0.001 m");
    EXPECT_TRUE(TimeReadout(plot, g.PlotLeft() - 1, g).empty());
}

}  // namespace
}  // namespace korvanel
