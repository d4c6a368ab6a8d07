/*
 * Exercises the command-line program from outside: each test builds an argument string, runs it
 * with RunCli, and judges the exit status, standard output, standard error and files left behind.
 * Status 0 is success, 2 a usage error, and 1 a file that cannot be read or written. Sweeps are
 * checked against a stored simulator table, against a second run, or against another output of the
 * same run. The error tests ask for outputs alongside the bad argument and then require that none
 * was created, which pins the order of checking before writing.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace {

using korvanel::testing::Listing;
using korvanel::testing::ReadBytes;
using korvanel::testing::TempDir;
using korvanel::testing::WriteBytes;

using Result = korvanel::testing::CliResult;
using korvanel::testing::Lines;
using korvanel::testing::RunCli;

// A sweep has 1001 points, so the table is 1002 lines with its header. The 26 columns are the row
// index, the frequency, and amplitude and phase for twelve curves.
TEST(CliTest, CsvHeaderRowsAndValues) {
    const Result r = RunCli("--range 10-1000 --csv -");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1002u);
    EXPECT_EQ(lines[0],
              "i,f,Zspkr_amp,Zspkr_ph,ZspkrInBox_amp,ZspkrInBox_ph,Zzobel_amp,Zzobel_ph,ZzobelSpkrBox_amp,"
              "ZzobelSpkrBox_ph,LowUp_amp,LowUp_ph,Comp_amp,Comp_ph,All_amp,All_ph,ConeVelocity_amp,"
              "ConeVelocity_ph,SpeakerX_amp,SpeakerX_ph,Spl_amp,Spl_ph,AmpV_amp,AmpV_ph,AmpI_amp,AmpI_ph");
    // Row 0 at 10 Hz: compare with the circuit simulator's first row.
    std::vector<double> ours, ref;
    // Only the first data row is compared with the simulator; both rows are split into plain
    // numbers so that differences in text format do not matter.
    std::stringstream a(lines[1]);
    for (std::string c; std::getline(a, c, ',');) ours.push_back(std::stod(c));
    std::ifstream in(std::string(KORVANEL_TEST_DATA) + "/defaults_switches-off_10-1000.csv");
    std::string l;
    std::getline(in, l);
    // The second read replaces the reference file's header with its first data row.
    std::getline(in, l);
    std::stringstream b(l);
    for (std::string c; std::getline(b, c, ',');) ref.push_back(std::stod(c));
    ASSERT_EQ(ours.size(), 26u);
    // The tolerance is relative plus a small absolute part; with the relative part alone, a
    // reference value of 0 would demand an exact match.
    for (std::size_t k = 0; k < 26; ++k) EXPECT_NEAR(ours[k], ref[k], std::abs(ref[k]) * 1e-9 + 1e-6) << k;
    EXPECT_EQ(lines[1].substr(0, 5), "0,10,");
}

// The version and the sweep kernel in use: the fastest (which one depends on
// the processor), else the one KORVANEL_SWEEP_KERNEL forces; a value it cannot
// follow is said once on standard error and the kernel chosen by speed.
TEST(CliTest, Version) {
    const char* before = std::getenv("KORVANEL_SWEEP_KERNEL");
    // Copied because the setenv and unsetenv calls below may invalidate the text that getenv
    // returned. Afterwards the old pointer only tells whether the variable was set.
    const std::string kept = before != nullptr ? before : "";
    struct Case {
        const char* value;  // nullptr: unset
        std::string kernel_line_start, err_start;
    };
    // The three cases are no variable, a name that is followed, and a name that is refused with a
    // warning but does not fail the run.
    const std::vector<Case> cases = {
        {nullptr, "sweep kernel: ", ""},
        {"portable", "sweep kernel: portable (forced by KORVANEL_SWEEP_KERNEL)", ""},
        {"avx-9000", "sweep kernel: ",
         "korvanel-cli: warning: KORVANEL_SWEEP_KERNEL=avx-9000: no such kernel (portable, avx2 or avx512)"},
    };
    for (const Case& c : cases) {
        // Changes this test process's own environment, which the started program inherits.
        if (c.value != nullptr) {
            ::setenv("KORVANEL_SWEEP_KERNEL", c.value, 1);
        } else {
            ::unsetenv("KORVANEL_SWEEP_KERNEL");
        }
        const auto r = RunCli("--version");
        const std::string label = c.value != nullptr ? c.value : "unset";
        EXPECT_EQ(r.status, 0) << label;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 2u) << label << ": " << r.out;
        EXPECT_EQ(lines[0], "korvanel-cli " KORVANEL_VERSION);
        // A search backwards from position 0 can only match at the start, so a result of 0 means
        // that the line begins with the expected text.
        EXPECT_EQ(lines[1].rfind(c.kernel_line_start, 0), 0u) << label << ": " << lines[1];
        // The forced kernel is left out, as its line ends in the forcing variable's name instead
        // of a reason of speed.
        if (c.value == nullptr || !c.err_start.empty()) {
            // Chosen by speed among what this processor runs, the portable kernel always among them.
            const bool timed = lines[1].find(" (fastest of portable, ") != std::string::npos;
            const bool only = lines[1] == "sweep kernel: portable (the only one this processor runs)";
            EXPECT_TRUE(timed || only) << label << ": " << lines[1];
        }
        EXPECT_EQ(r.err.rfind(c.err_start, 0), 0u) << label << ": " << r.err;
        // An empty expected start matches any text in the check above, so this count is what
        // requires silence when no warning is due.
        EXPECT_EQ(Lines(r.err).size(), c.err_start.empty() ? 0u : 1u) << label << ": " << r.err;
    }
    // Tests later in the same process must find the variable as it was, and unset is not the same
    // as empty.
    if (before != nullptr) {
        ::setenv("KORVANEL_SWEEP_KERNEL", kept.c_str(), 1);
    } else {
        ::unsetenv("KORVANEL_SWEEP_KERNEL");
    }
}

// Each derived line is caption, value and unit separated by tabs. A quantity without a unit keeps
// its last tab, and the values are padded with spaces on the left, which the expected texts
// include.
TEST(CliTest, SetAndDerived) {
    Result r = RunCli("--derived");
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "Lcms\t 71.66\tmH");
    EXPECT_EQ(lines[5], "Rrbx\t10022.73\tOhm");
    EXPECT_EQ(lines[8], "Qtc\t0.768\t");
    EXPECT_EQ(lines[11], "Qcomp\t0.780\t");
    // Rms is given an empty value and Mms a negative one. Rrms still comes out as a number, while
    // Qtc turns from 0.768 into the text Nan.
    r = RunCli("--set Rms= --set Mms=-135 --derived");
    EXPECT_EQ(Lines(r.out)[2], "Rrms\t 38.28\tOhm");
    EXPECT_EQ(Lines(r.out)[8], "Qtc\t  Nan\t");
}

TEST(CliTest, FileOutputAndErrors) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("korvanel_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto csv = dir / "out.csv";
    Result r = RunCli("--compensator --lowup --zobel --range 1-100 --csv " + csv.string());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::exists(csv));

    const auto bad = dir / "never.csv";
    // The entries are an unknown option, an unknown parameter, a range that is not offered, a
    // --set without an equals sign and a --csv without a file. The last one becomes "--csv --csv
    // FILE", where the second option must not pass as the first one's file name.
    for (const std::string args : {"--bogus", "--set Nope=3", "--range 2-200", "--set Bl", "--csv"}) {
        r = RunCli(args + " --csv " + bad.string());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(Lines(r.err).size(), 1u) << args;
        EXPECT_FALSE(std::filesystem::exists(bad)) << args;
    }
    // The arguments are well formed and only the directory is missing, hence status 1 and not 2.
    r = RunCli("--csv " + (dir / "no" / "such" / "x.csv").string());
    EXPECT_EQ(r.status, 1);
    r = RunCli("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--derived"), std::string::npos);
    EXPECT_NE(r.out.find("--param FILE"), std::string::npos);
    EXPECT_NE(r.out.find("--write-param FILE"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Writing a design to a parameter file and starting from that file gives the
// same design: the same derived texts, the same sweep, the same file.
TEST(CliTest, ParameterFileRoundTrip) {
    TempDir dir;
    // The first design is the defaults. The second has values that are hard to keep through text:
    // more digits than a double holds, a negative zero, a plain zero and an exponent.
    const std::string designs[] = {
        "",
        "--set Sd=123.456789012345 --set Bl=9.87 --set Cms=0.333333333333333333 --set Rbx=0.0123 "
        "--set Cgy=-0 --set Czo1=1e-3 --set Rms=0 --compensator --lowup --zobel",
    };
    for (const std::string& design : designs) {
        const std::string first = dir / "first.param", second = dir / "second.param";
        // The switches are typed again when the file is opened, so this test does not depend on
        // the file's own switches section.
        const std::string switches = design.empty() ? "" : "--compensator --lowup --zobel";
        const Result saved = RunCli(design + " --write-param " + first + " --derived --csv -");
        ASSERT_EQ(saved.status, 0) << saved.err;
        const Result opened = RunCli("--param " + first + " " + switches + " --write-param " + second + " --derived --csv -");
        ASSERT_EQ(opened.status, 0) << opened.err;
        // Standard output holds both the derived values and the table, so one comparison covers
        // the two.
        EXPECT_EQ(opened.out, saved.out) << design;
        // Saving what was just loaded must give identical bytes; a value that lost a digit on the
        // way would show here.
        EXPECT_EQ(ReadBytes(second), ReadBytes(first)) << design;
        // The 24 lines, then the switches section.
        EXPECT_EQ(ReadBytes(first).find("\n[switches]\n"), 599u);
    }
    // A --set applies after the file.
    const Result r = RunCli("--param " + (dir / "first.param") + " --set Vbx=50 --write-param " + (dir / "third.param"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(ReadBytes(dir / "third.param"))[7], " 5.0000000000000003E-002");
    EXPECT_EQ(Lines(ReadBytes(dir / "third.param"))[1], " 9.8699999999999992E+000");
}

// Files that cannot be used give status 1 with an exact message, while options lacking their value
// give status 2. The three bad inputs are a missing file, a number with a decimal comma, and a
// directory in place of a file.
TEST(CliTest, ParameterFileErrors) {
    TempDir dir;
    WriteBytes(dir / "comma.param", "4,66E-2\n");
    const std::string never_param = dir / "never.param", never_csv = dir / "never.csv";
    const std::string never_png = dir / "never.png", never_svg = dir / "never.svg";
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {dir / "missing.param", "File not found (" + (dir / "missing.param") + ")"},
        {dir / "comma.param", "Invalid input (" + (dir / "comma.param") + ", line 1)"},
        {dir.path().string(), "Access denied (" + dir.path().string() + ")"},
    };
    // The design's own file and the reference design's file alike.
    for (const char* option : {"--param ", "--reference "}) {
        for (const auto& c : cases) {
            const std::string args = option + c.file;
            // All four kinds of output are requested at once, so writing any of them before the
            // input file is read would leave a trace.
            const Result r = RunCli(args + " --show all --write-param " + never_param + " --csv " + never_csv +
                                    " --png " + never_png + " --svg " + never_svg);
            EXPECT_EQ(r.status, 1) << args;
            EXPECT_EQ(r.err, "korvanel-cli: " + c.message + "\n");
            for (const std::string& f : {never_param, never_csv, never_png, never_svg}) {
                EXPECT_FALSE(std::filesystem::exists(f)) << args << " wrote " << f;
            }
        }
    }
    EXPECT_EQ(RunCli("--reference").status, 2);
    EXPECT_EQ(RunCli("--reference=").status, 2);
    // A directory as the target of a write gives the same message as a directory that is read.
    const Result r = RunCli("--write-param " + dir.path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvanel-cli: Access denied (" + dir.path().string() + ")\n");
    EXPECT_EQ(RunCli("--param").status, 2);
    EXPECT_EQ(RunCli("--write-param=").status, 2);
}

// Checks the values of --show and --scale, and --png and --svg without a file. Valid --png and
// --svg options follow each bad one, so there is something that could wrongly be written.
TEST(CliTest, PictureOptionErrorsWriteNothing) {
    const auto dir = std::filesystem::temp_directory_path() / ("korvanel_cli_pic_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto png = dir / "never.png";
    const auto svg = dir / "never.svg";
    // Curve names are case-sensitive and a trailing comma counts as an error. --scale takes
    // exactly five whole numbers: four, six, "ten", "4x" and "1.5" are refused, and 40000 is
    // refused as too large.
    for (const std::string args :
         {"--show Zspkr,Nope", "--show zspkr", "--show Spl,", "--show", "--scale 2,0,10,3", "--scale 2,0,10,3,4,5",
          "--scale 2,0,ten,3,4", "--scale 2,0,40000,3,4", "--scale 2,0,10,3,4x", "--scale 2,0,1.5,3,4", "--png",
          "--svg="}) {
        const Result r = RunCli(args + " --png " + png.string() + " --svg " + svg.string());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(Lines(r.err).size(), 1u) << args;
        EXPECT_FALSE(std::filesystem::exists(png)) << args;
        EXPECT_FALSE(std::filesystem::exists(svg)) << args;
    }
    // Positions outside the controls' ranges are what a settings file may hold.
    EXPECT_EQ(RunCli("--scale 5,-3,8,0,-12 --show all --white --png " + png.string()).status, 0);
    EXPECT_TRUE(std::filesystem::exists(png));
    // A picture that cannot be created is a file error with status 1, unlike the option errors
    // above.
    EXPECT_EQ(RunCli("--png " + (dir / "no" / "such" / "x.png").string()).status, 1);
    const Result help = RunCli("--help");
    for (const char* opt : {"--png", "--svg", "--show", "--white", "--scale", "--reference FILE"}) {
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
    }
    std::filesystem::remove_all(dir);
}

// A repeated --show adds its curves to the earlier ones': the picture is that
// of the lists joined, and not that of the last alone.
TEST(CliTest, RepeatedShowAddsItsCurves) {
    TempDir dir;
    const struct {
        const char* repeated;
        const char* joined;
        const char* last;
    } cases[] = {
        {"--show Spl --show All", "--show Spl,All", "--show All"},
        {"--show SpeakerX --show GroupDelay", "--show SpeakerX,GroupDelay", "--show GroupDelay"},
        {"--show MaxSpl --show all", "--show all,MaxSpl", "--show all"},
    };
    // The third case joins its curves in the opposite order, so the order of the names must not
    // affect the picture. "All" is the name of a single curve, while "all" selects the whole set.
    for (const auto& c : cases) {
        const std::string repeated = dir / "repeated.svg", joined = dir / "joined.svg", last = dir / "last.svg";
        // The limit is there for MaxSpl, a curve that exists only when a limit is set; the other
        // cases get it too so that the runs stay comparable.
        const std::string limit = " --limit Xmax=3 --svg ";
        ASSERT_EQ(RunCli(std::string(c.repeated) + limit + repeated).status, 0) << c.repeated;
        ASSERT_EQ(RunCli(std::string(c.joined) + limit + joined).status, 0) << c.joined;
        ASSERT_EQ(RunCli(std::string(c.last) + limit + last).status, 0) << c.last;
        EXPECT_EQ(ReadBytes(repeated), ReadBytes(joined)) << c.repeated;
        // Equality with the joined list would prove little if the last list alone drew the same
        // picture.
        EXPECT_NE(ReadBytes(repeated), ReadBytes(last)) << c.repeated;
    }
}

// Neighbouring separators give an empty field, but an empty field at the very end is dropped:
// "a,b," yields two fields, and an empty line none.
std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string f; std::getline(ss, f, separator);) fields.push_back(f);
    return fields;
}

// Each exported curve holds the same sweep as the CSV table of the same run,
// in physical units; a run with --export alone gives the same file.
TEST(CliTest, ExportWritesTheSweepOfTheRun) {
    TempDir dir;
    // One run covers both spellings, "--export X" and "--export=X", an extension in capitals, and
    // several exports beside the table on standard output.
    const Result r = RunCli("--range 10-1000 --zobel --csv - --export Spl=" + (dir / "spl.frd") +
                            " --export ZzobelSpkrBox=" + (dir / "z.ZMA") + " --export SpeakerX=" + (dir / "x.csv") +
                            " --export=AmpI=" + (dir / "i.frd"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> table = Lines(r.out);
    ASSERT_EQ(table.size(), 1002u);
    const struct {
        std::string file;
        const char* caption;  // the second comment line
        // Counted from 0, with the index and frequency first: curve n, also from 0, has its
        // amplitude in column 2 + 2n and its phase in the next. Spl is curve 9, so 20.
        std::size_t column;   // of the amplitude in the CSV table of --csv
        // Brings the table's value to the exported unit; the amplifier current is ten times larger
        // in the table than in amperes.
        double divisor;
    } cases[] = {
        {"spl.frd", "* Spl Spkr+box: frequency in Hz, level in dB, phase in degrees", 20, 1.0},
        {"z.ZMA", "* Z Zobel+Spkr in Box: frequency in Hz, impedance in Ohm, phase in degrees", 8, 1.0},
        {"i.frd", "* Amplifier I Out: frequency in Hz, current in A, phase in degrees", 24, 10.0},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Lines(ReadBytes(dir / c.file));
        // Five comment lines and then the 1001 points.
        ASSERT_EQ(lines.size(), 1006u) << c.file;
        EXPECT_EQ(lines[0], "* Korvanel 1.2.0");
        EXPECT_EQ(lines[1], c.caption);
        EXPECT_EQ(lines[2], "* Design: Defaults");
        EXPECT_EQ(lines[3], "* Range: 10-1000 Hz");
        EXPECT_EQ(lines[4], "* Compensator off, Low-Up off, Zobel on");
        // Point 500 is the middle of a logarithmic sweep: from 10 to 1000 Hz that is 10 * 100^0.5
        // = 100 Hz. The offsets 5 and 1 skip the comment lines and the table's header.
        const std::vector<std::string> row = Fields(lines[5 + 500], ' ');
        const std::vector<std::string> csv = Fields(table[1 + 500], ',');
        ASSERT_EQ(row.size(), 3u) << c.file;
        EXPECT_EQ(row[0], "100.000000");
        const double amp = std::stod(csv[c.column]) / c.divisor, phase = std::stod(csv[c.column + 1]);
        // The exported numbers are rounded text, so they are compared within a relative tolerance
        // and not as strings.
        EXPECT_NEAR(std::stod(row[1]), amp, std::abs(amp) * 1e-8) << c.file;
        EXPECT_NEAR(std::stod(row[2]), phase, std::abs(phase) * 1e-8) << c.file;
    }
    const std::vector<std::string> x = Lines(ReadBytes(dir / "x.csv"));
    ASSERT_EQ(x.size(), 1002u);
    EXPECT_EQ(x[0], "f_Hz,SpeakerX_mm,SpeakerX_deg");
    // A .csv export has a header but no comment lines, so the last point, number 1000, is at index
    // 1001.
    const std::vector<std::string> row = Fields(x[1 + 1000], ',');
    const std::vector<std::string> csv = Fields(table[1 + 1000], ',');
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], "1000.00000");
    // The table holds ten times the millimetres. The tolerance is taken from that larger value,
    // which makes it 1e-8 of the exported one.
    EXPECT_NEAR(std::stod(row[1]), std::stod(csv[18]) / 10.0, std::abs(std::stod(csv[18])) * 1e-9);
    EXPECT_NEAR(std::stod(row[2]), std::stod(csv[19]), std::abs(std::stod(csv[19])) * 1e-8);

    const Result alone = RunCli("--range 10-1000 --zobel --export Spl=" + (dir / "alone.frd"));
    ASSERT_EQ(alone.status, 0) << alone.err;
    // Without --csv, nothing goes to standard output.
    EXPECT_EQ(alone.out, "");
    // The whole file is compared, comment lines included, so the other outputs of the first run
    // must not affect an export.
    EXPECT_EQ(ReadBytes(dir / "alone.frd"), ReadBytes(dir / "spl.frd"));
}

// The design is named after its parameter file, as the main window's title names it.
TEST(CliTest, ExportNamesTheParameterFile) {
    TempDir dir;
    ASSERT_EQ(RunCli("--set Vbx=50 --write-param " + (dir / "box50.param")).status, 0);
    const Result r = RunCli("--param " + (dir / "box50.param") + " --export all=" + (dir / "all.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(ReadBytes(dir / "all.csv"));
    ASSERT_EQ(lines.size(), 1002u);
    // The frequency, the twelve curves' amplitude and phase, and the group
    // delay, the one extra curve that needs no limit.
    EXPECT_EQ(Fields(lines[0], ',').size(), 26u);
    // The 37 characters end inside the fourth name, enough to pin the order: the frequency, then
    // amplitude and phase of each curve in turn.
    EXPECT_EQ(lines[0].substr(0, 37), "f_Hz,Zspkr_Ohm,Zspkr_deg,ZspkrInBox_O");
    // The group delay comes last and has no phase column, which makes the count 1 + 12 * 2 + 1 =
    // 26.
    EXPECT_EQ(Fields(lines[0], ',').back(), "GroupDelay_ms");
    ASSERT_EQ(RunCli("--param " + (dir / "box50.param") + " --export Zspkr=" + (dir / "z.zma")).status, 0);
    // Only the file's name appears, without its directory; a run without --param has "Defaults" in
    // this place.
    EXPECT_EQ(Lines(ReadBytes(dir / "z.zma"))[2], "* Design: box50.param");
}

TEST(CliTest, ExportErrors) {
    TempDir dir;
    // Valid outputs come first: the bad --export must still stop the run before any is written.
    const std::string valid = "--csv " + (dir / "ok.csv") + " --export Zspkr=" + (dir / "ok.frd") + " ";
    // The cases cover an unknown curve, a name in the wrong case, an unknown or absent extension,
    // an empty file name, a level in a .zma file, several curves in a .frd file, a file without a
    // curve, and no value at all.
    const std::string bad_args[] = {
             "--export Nope=" + (dir / "a.frd"),
             "--export spl=" + (dir / "a.frd"),
             "--export Spl=" + (dir / "a.txt"),
             "--export Spl=" + (dir / "a"),
             "--export Spl=",
             "--export Spl=" + (dir / "a.zma"),
             "--export all=" + (dir / "a.frd"),
             "--export " + (dir / "a.frd"),
             "--export",
    };
    for (const std::string& bad : bad_args) {
        const Result r = RunCli(valid + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(Lines(r.err).size(), 1u) << bad;
        // The prefix "korvanel-cli: " is 14 characters long.
        EXPECT_EQ(r.err.substr(0, 14), "korvanel-cli: ") << bad;
        // Listing the whole directory also catches the valid outputs and any file left under an
        // unexpected name.
        EXPECT_TRUE(Listing(dir.path()).empty()) << bad;
    }
    // The message gives the curve's option name and, in brackets, its caption, and says why the
    // extension does not suit it.
    EXPECT_EQ(RunCli("--export Spl=" + (dir / "a.zma")).err,
              "korvanel-cli: --export Spl=" + (dir / "a.zma") +
                  ": Spl (Spl Spkr+box) is not an impedance; a .zma file holds an impedance curve\n");

    const std::string missing = dir / "no/such/a.frd";
    // Curve and extension are valid here, so the missing directory shows up only on opening the
    // file and gives status 1.
    const Result r = RunCli("--export Spl=" + missing);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvanel-cli: File not found (" + missing + ")\n");
    EXPECT_NE(RunCli("--help").out.find("--export CURVE=FILE"), std::string::npos);
}

}  // namespace
