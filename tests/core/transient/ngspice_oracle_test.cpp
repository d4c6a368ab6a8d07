// The time responses against ngspice: the design's chain as a transient deck,
// its input the same step or burst, ngspice's trapezoidal rule at a step of
// 1 us under tight tolerances. Every exported signal at the sample times must
// agree within 1e-6 of its peak: the deck's subcircuits are the very circuit
// the sweep evaluates, so this checks the state-space model, its exact
// discretisation and the signals' scales against an independent integrator.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/netlist/default_design.h"
#include "core/netlist/transient_deck.h"
#include "core/text/number_text.h"
#include "core/transient/time_response.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

using testing::DefaultDesign;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct KeepAll : TimeRowSink {
    std::array<std::vector<double>, kChainSignalCount> v;
    void Rows(const TimeBlock& b) override {
        for (std::size_t k = 0; k < kChainSignalCount; ++k) {
            if (b.column[k] != nullptr) v[k].insert(v[k].end(), b.column[k], b.column[k] + b.count);
        }
    }
};

// ngspice's data file: the names of its header, then one row a time point.
struct SpiceData {
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;
};

SpiceData ReadSpiceData(const std::string& text) {
    SpiceData d;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::istringstream head(line);
    for (std::string name; head >> name;) d.names.push_back(name);
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::vector<double> row;
        for (std::string cell; cells >> cell;) {
            double v = 0.0;
            EXPECT_TRUE(ParseNumberToken(cell, true, v)) << cell;
            row.push_back(v);
        }
        if (!row.empty()) d.rows.push_back(row);
    }
    return d;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

struct SpiceCase {
    const char* name;
    bool comp, low_up, zobel;
    TimeInput::Kind kind;
    double freq, cycles;
};

void PrintTo(const SpiceCase& c, std::ostream* os) { *os << c.name; }

class TimeResponseInNgspice : public ::testing::TestWithParam<SpiceCase> {};

TEST_P(TimeResponseInNgspice, AgreesWithinAMillionthOfEachPeak) {
    const SpiceCase& c = GetParam();
    NetlistDesign d = DefaultDesign();
    d.settings = SettingsForRange(1, c.comp, c.low_up, c.zobel);

    TimeInput in;
    in.kind = c.kind;
    in.rate = 2000.0;
    in.rows = 201;  // 0.1 s: the box's ringing and the burst's end with its decay
    in.freq = c.freq;
    in.cycles = c.cycles;
    ChainFunctions f;
    std::string error;
    ASSERT_TRUE(BuildChainFunctions(d.params, d.settings, f, error)) << error;
    KeepAll ours;
    ASSERT_TRUE(RunTimeResponse(BuildChainModel(f), in, ours));

    // The sample times as the points ngspice lands on; the step rises over
    // 1 ps before the first, whose row stands for the value just after it.
    constexpr double kRise = 1e-12;
    DeckDrive drive;
    drive.stop = static_cast<double>(in.rows - 1) / in.rate;
    drive.max_step = 1e-6;
    for (std::size_t k = 0; k < in.rows; ++k) drive.times.push_back(static_cast<double>(k) / in.rate);
    if (c.kind == TimeInput::Kind::Step) {
        drive.times.insert(drive.times.begin() + 1, kRise);
        drive.values.assign(drive.times.size(), 1.0);
        drive.values[0] = 0.0;
    } else {
        drive.shape = DeckDrive::Shape::SineBurst;
        drive.freq = c.freq;
        drive.end = c.cycles / c.freq;  // a sample time here, so a point ngspice lands on
    }
    TempDir dir;
    WriteBytes(dir / "t.cir", TransientDeckText(d, drive, "t.data"));
    const std::string cmd = "cd '" + dir.path().string() + "' && ngspice -b t.cir >ngspice.log 2>&1";
    const int st = std::system(cmd.c_str());
    const std::string log = ReadBytes(dir / "ngspice.log");
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << log;
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    const SpiceData theirs = ReadSpiceData(ReadBytes(dir / "t.data"));

    // The columns: the time, then the signals the chain has, named as the CSV names them.
    std::vector<std::size_t> signals;
    std::vector<std::string> names{"time"};
    for (const ChainSignalInfo& info : ChainSignalInfos()) {
        if (info.id == ChainSignal::DriverI || !HasSignal(d.settings, info.id)) continue;
        signals.push_back(static_cast<std::size_t>(info.id));
        names.push_back(AsciiLower(info.column));
    }
    std::vector<std::string> got;
    for (const std::string& n : theirs.names) got.push_back(AsciiLower(n));
    ASSERT_EQ(got, names);
    ASSERT_EQ(signals.size(), c.comp + c.low_up + 6u);

    std::size_t row = 0;
    for (std::size_t k = 0; k < in.rows; ++k) {
        const double t = k == 0 && c.kind == TimeInput::Kind::Step ? kRise : static_cast<double>(k) / in.rate;
        while (row < theirs.rows.size() && theirs.rows[row][0] < t * (1 - 1e-12)) ++row;
        ASSERT_LT(row, theirs.rows.size()) << "no time point at " << t;
        ASSERT_NEAR(theirs.rows[row][0], t, t * 1e-12);
        ASSERT_EQ(theirs.rows[row].size(), names.size());
    }
    for (std::size_t j = 0; j < signals.size(); ++j) {
        const std::vector<double>& y = ours.v[signals[j]];
        double peak = 0.0;
        for (double v : y) peak = std::max(peak, std::abs(v));
        ASSERT_GT(peak, 0.0) << names[j + 1];
        std::size_t r = 0;
        for (std::size_t k = 0; k < in.rows; ++k) {
            const double t = k == 0 && c.kind == TimeInput::Kind::Step ? kRise : static_cast<double>(k) / in.rate;
            while (theirs.rows[r][0] < t * (1 - 1e-12)) ++r;
            ASSERT_NEAR(theirs.rows[r][j + 1], y[k], 1e-6 * peak) << names[j + 1] << " at " << t << " s";
        }
    }
}

// The step through every network; a short burst with the Zobel network across
// the loudspeaker, whose current the amplifier's adds.
const SpiceCase kCases[] = {
    {"step_all_networks", true, true, true, TimeInput::Kind::Step, 0.0, 0.0},
    {"burst_zobel", false, false, true, TimeInput::Kind::Burst, 50.0, 2.0},
};

INSTANTIATE_TEST_SUITE_P(Signals, TimeResponseInNgspice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SpiceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvanel
