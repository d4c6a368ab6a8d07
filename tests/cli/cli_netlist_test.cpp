#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/text/number_text.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

// korvanel-cli's netlist against ngspice: the deck, run as it is written, gives
// the program's own curves.
namespace {

using korvanel::testing::Lines;
using korvanel::testing::Listing;
using korvanel::testing::ReadBytes;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;
using Result = korvanel::testing::CliResult;

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line + separator) {
        if (c != separator) {
            cell += c;
        } else if (separator != ' ' || !cell.empty()) {
            cells.push_back(cell);
            cell.clear();
        }
    }
    return cells;
}

double Number(const std::string& text) {
    double v = 0;
    EXPECT_TRUE(korvanel::ParseNumberToken(text, true, v)) << text;
    return v;
}

// ngspice in batch mode in `folder`; its exit status, its output in `log`.
int RunNgspice(const std::string& folder, const std::string& deck, std::string& log) {
    const std::string log_file = folder + "/ngspice.log";
    const std::string cmd = "cd '" + folder + "' && ngspice -b '" + deck + "' >'" + log_file + "' 2>&1";
    const int st = std::system(cmd.c_str());
    log = ReadBytes(log_file);
    std::remove(log_file.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool IsLevel(const std::string& column) {
    for (const char* name : {"LowUp_amp", "Comp_amp", "All_amp", "Spl_amp"}) {
        if (column == name) return true;
    }
    return false;
}

struct Design {
    const char* name;  // the deck's base name
    const char* args;  // the design, range and switches, for korvanel-cli
};

// Every switch combination, each with one of the eight ranges (so every
// analysis stride of 1, 2 and 3 points), the defaults, and two designs of
// extreme values: large and small elements, a deep compensator dip, a box
// far stiffer than the suspension, a loud and a faint input.
const Design kDesigns[] = {
    {"defaults", ""},
    {"r1-100_none", "--range 1-100"},
    {"r1-1000_comp", "--range 1-1000 --compensator"},
    {"r10-100_lowup", "--range 10-100 --lowup"},
    {"r10-1000_zobel", "--range 10-1000 --zobel"},
    {"r10-10000_comp_lowup", "--range 10-10000 --compensator --lowup"},
    {"r100-1000_comp_zobel", "--range 100-1000 --compensator --zobel"},
    {"r100-10000_lowup_zobel", "--range 100-10000 --lowup --zobel"},
    {"r1000-10000_all", "--range 1000-10000 --compensator --lowup --zobel"},
    {"extreme_large",
     "--range 1-1000 --compensator --lowup --zobel --set Sd=2000 --set Bl=30 --set Re=0.5 --set Le=5 "
     "--set Cms=2 --set Mms=500 --set Rms=0.3 --set Vbx=5 --set Rbx=0.001 --set Rco1=0.1 --set Rco2=1000 "
     "--set Cco1=100 --set Rgy1=0.01 --set Rgy2=10000 --set Cgy=10 --set Rlu1=1 --set Rlu2=100 "
     "--set Rlu3=10000 --set Clu1=1 --set Rzo1=0.1 --set Lzo1=100 --set Czo1=10000 --set Rzo2=100 "
     "--set Czo2=0.01 --set InputLevel=50"},
    {"extreme_small",
     "--range 10-10000 --compensator --lowup --zobel --set Sd=10 --set Bl=1 --set Re=16 --set Le=0.01 "
     "--set Cms=0.05 --set Mms=1 --set Rms=10 --set Vbx=0.5 --set Rbx=100 --set Rco1=100 --set Rco2=0.1 "
     "--set Cco1=0.001 --set Rgy1=100 --set Rgy2=1 --set Cgy=0.1 --set Rlu1=1000 --set Rlu2=0.01 "
     "--set Rlu3=0.1 --set Clu1=0.01 --set Rzo1=16 --set Lzo1=0.01 --set Czo1=0.1 --set Rzo2=16 "
     "--set Czo2=1 --set InputLevel=0.001"},
};

void PrintTo(const Design& d, std::ostream* os) { *os << d.name; }

class NetlistInNgspice : public ::testing::TestWithParam<Design> {};

// ngspice runs the deck in another folder than the deck's, exits with 0 and
// writes the data file there: the frequencies and the 24 columns of --csv,
// amplitudes within 1e-6 relative (levels within 1e-5 dB), phases within
// 1e-4 degrees.
TEST_P(NetlistInNgspice, GivesTheProgramsCurves) {
    const Design& d = GetParam();
    TempDir deck_dir, run_dir;
    const std::string deck = deck_dir / (std::string(d.name) + ".cir");
    const std::string csv = deck_dir / "curves.csv";
    const Result r = RunCli(std::string(d.args) + " --netlist " + deck + " --csv " + csv);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log;
    ASSERT_EQ(RunNgspice(run_dir.path().string(), deck, log), 0) << log;
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    EXPECT_EQ(log.find("arning"), std::string::npos) << log;
    EXPECT_EQ(Listing(run_dir.path()), std::vector<std::string>{std::string(d.name) + ".data"});

    const std::vector<std::string> ours = Lines(ReadBytes(csv));
    const std::vector<std::string> theirs = Lines(ReadBytes(run_dir / (std::string(d.name) + ".data")));
    ASSERT_EQ(ours.size(), 1002u);
    ASSERT_EQ(theirs.size(), 1002u);
    std::vector<std::string> names = Split(ours[0], ',');
    names.erase(names.begin());  // the index
    names[0] = "frequency";
    ASSERT_EQ(Split(theirs[0], ' '), names);
    for (std::size_t i = 1; i < ours.size(); ++i) {
        const std::vector<std::string> a = Split(ours[i], ',');
        const std::vector<std::string> b = Split(theirs[i], ' ');
        ASSERT_EQ(a.size(), 26u);
        ASSERT_EQ(b.size(), 25u) << theirs[i];
        const double f = Number(a[1]);
        ASSERT_NEAR(Number(b[0]), f, f * 1e-10) << "row " << i;
        for (std::size_t k = 1; k < names.size(); ++k) {
            const double x = Number(a[k + 1]);
            const double y = Number(b[k]);
            const std::string& column = names[k];
            if (column.ends_with("_ph")) {
                EXPECT_NEAR(std::remainder(y - x, 360.0), 0.0, 1e-4) << column << " at " << f << " Hz";
            } else if (IsLevel(column)) {
                EXPECT_NEAR(y, x, 1e-5) << column << " at " << f << " Hz";
            } else {
                EXPECT_NEAR(y, x, std::abs(x) * 1e-6) << column << " at " << f << " Hz";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, NetlistInNgspice, ::testing::ValuesIn(kDesigns),
                         [](const ::testing::TestParamInfo<Design>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

// A bad name, a design that cannot be a circuit or a target that cannot be
// written stops the run with nothing written, not even the other outputs.
TEST(CliNetlistTest, ErrorsWriteNothing) {
    struct Case {
        const char* args;  // "DIR" stands for the test's folder
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"--netlist DIR/deck.txt", 2, "--netlist DIR/deck.txt: the name must end in .cir"},
        {"--netlist DIR/deck.lib", 2, "the name must end in .cir"},
        {"--netlist-lib DIR/blocks.cir", 2, "the name must end in .lib"},
        {"--netlist 'DIR/my deck.cir'", 2, "may hold only letters, digits"},
        {"--netlist DIR/.cir", 2, "the name needs more than its extension .cir"},
        {"--netlist=", 2, "the name must end in .cir"},
        {"--netlist", 2, "option --netlist needs a value"},
        {"--set Cco1=0 --netlist DIR/deck.cir", 2, "cannot write a netlist: Cco1 is 0, and a netlist needs every value above 0"},
        {"--set Rlu1=-1 --netlist-lib DIR/blocks.lib", 2, "Rlu1 is -1"},
        {"--netlist DIR/missing/deck.cir", 1, "File not found"},
        {"--netlist DIR/folder.cir", 1, "Access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        std::filesystem::create_directory(dir / "folder.cir");
        std::string args = c.args;
        for (std::size_t at; (at = args.find("DIR")) != std::string::npos;) args.replace(at, 3, dir.path().string());
        std::string message = c.message;
        for (std::size_t at; (at = message.find("DIR")) != std::string::npos;) {
            message.replace(at, 3, dir.path().string());
        }
        const Result r = RunCli("--csv " + (dir / "curves.csv") + " " + args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"folder.cir"});
    }
}

// As the help tells: a real op-amp's model, with its supplies, in place of
// the ideal op-amp's body. The deck finds its operating point and runs;
// the finite gain (100 dB, one pole at 10 Hz) moves All by a little.
TEST(CliNetlistTest, RealOpAmpInPlaceOfTheIdealOne) {
    TempDir dir;
    const std::string deck = dir / "real.cir";
    const Result r = RunCli("--compensator --lowup --netlist " + deck + " --csv " + (dir / "real.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text = ReadBytes(deck);
    const std::size_t body = text.find("Vnull inp inn dc 0\n");
    const std::size_t ends = text.find(".ends KORVANEL_OPAMP\n");
    ASSERT_NE(body, std::string::npos);
    ASSERT_NE(ends, std::string::npos);
    text.replace(body, ends + 21 - body,
                 "Vcc vcc 0 dc 15\n"
                 "Vee vee 0 dc -15\n"
                 "Xu inp inn vcc vee out MODEL\n"
                 ".ends KORVANEL_OPAMP\n"
                 ".subckt MODEL inp inn vcc vee out\n"
                 "Rin inp inn 1e+12\n"
                 "G1 0 x inp inn 1e-03\n"
                 "R1 x 0 1e+08\n"
                 "C1 x 0 1.59e-10\n"
                 "E1 out 0 x 0 1\n"
                 "Rs vcc vee 1e+06\n"
                 ".ends MODEL\n");
    korvanel::testing::WriteBytes(deck, text);
    std::string log;
    ASSERT_EQ(RunNgspice(dir.path().string(), deck, log), 0) << log;
    EXPECT_EQ(log.find("arning"), std::string::npos) << log;
    const std::vector<std::string> ours = Lines(ReadBytes(dir / "real.csv"));
    const std::vector<std::string> theirs = Lines(ReadBytes(dir / "real.data"));
    ASSERT_EQ(theirs.size(), 1002u);
    const std::size_t all = 13;  // All_amp, after i and f in the CSV, after the frequency in the data
    ASSERT_EQ(Split(ours[0], ',')[all + 1], "All_amp");
    double largest = 0;
    for (std::size_t i = 1; i < ours.size(); ++i) {
        const double change = Number(Split(theirs[i], ' ')[all]) - Number(Split(ours[i], ',')[all + 1]);
        largest = std::max(largest, std::abs(change));
    }
    EXPECT_GT(largest, 1e-4);
    EXPECT_LT(largest, 0.1);
}

// Both files in one run, named after the parameter file's design; the help
// tells how to use them.
TEST(CliNetlistTest, DeckAndLibraryTogether) {
    TempDir dir;
    ASSERT_EQ(RunCli("--write-param " + (dir / "box.param")).status, 0);
    const Result r = RunCli("--param " + (dir / "box.param") + " --zobel --netlist " + (dir / "box.cir") +
                            " --netlist-lib=" + (dir / "box.lib"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string deck = ReadBytes(dir / "box.cir");
    const std::string library = ReadBytes(dir / "box.lib");
    EXPECT_EQ(Lines(deck).at(1), "* Design: box.param");
    EXPECT_EQ(Lines(library).at(1), "* Design: box.param");
    EXPECT_NE(deck.find("wrdata box.data "), std::string::npos);
    // The library is the deck's subcircuits, without the circuit around them.
    const std::size_t first = library.find("* Ideal op-amp.");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(deck.find(library.substr(first)), std::string::npos);
    EXPECT_EQ(library.find("\n.param "), std::string::npos);
    EXPECT_EQ(library.find(".control"), std::string::npos);

    const Result help = RunCli("--help");
    EXPECT_NE(help.out.find("  --netlist FILE.cir\n"), std::string::npos);
    EXPECT_NE(help.out.find("  --netlist-lib FILE.lib\n"), std::string::npos);
    EXPECT_NE(help.out.find("KORVANEL_OPAMP"), std::string::npos);
}

}  // namespace
