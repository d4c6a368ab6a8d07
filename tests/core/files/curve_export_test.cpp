/*
 * Checks how computed curves become text files: one curve in the FRD and ZMA formats, several
 * columns in CSV. Fixture owns a sweep and an ExportSource that points at it; FormatExport turns
 * them into text, ExportProblem says what a format cannot hold, and ExportCurves refuses or saves.
 * Expected builds a complete file from a few literal rows, so the whole-text tests fail on an
 * extra or missing byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files/curve_export.h"
#include "core/model/frequency_grid.h"
#include "core/text/significant_text.h"
#include "support/temp_dir.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using testing::Listing;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
using testing::kInf;

// A sweep that is zero everywhere except at the points a test sets.
struct Fixture {
    // source holds a plain pointer to this store, so the fixture must outlive each use of source.
    // Set writes into the same store, which is why later changes appear in the next export.
    std::unique_ptr<CurveStore> store = std::make_unique<CurveStore>();
    ExportSource source;

    // freq_low is in Hz: 10 with 2 decades spans 10 to 1000 Hz. The three switches reach FRD and
    // ZMA files as the last comment line.
    Fixture(std::int32_t freq_low, std::int32_t decades) {
        source.curves = store.get();
        source.settings.freq_low = freq_low;
        source.settings.decade_count = decades;
        source.settings.use_compensator = true;
        source.settings.use_low_up = false;
        source.settings.use_zobel = true;
        source.design_name = "woofer.param";
    }
    // Values are in the store's graph scale, which for some curves is not the unit written to the
    // file.
    void Set(Curve c, std::size_t i, double amp, double phase) {
        store->Amp(c)[i] = amp;
        store->Phase(c)[i] = phase;
    }
};

// The whole expected text: `head`, then the given rows at their points and,
// at every other point, its frequency followed by `zero_tail`.
std::string Expected(const std::string& head, const std::map<std::size_t, std::string>& rows,
                     const ExportSource& source, const std::string& zero_tail) {
    std::string text = head;
    // The filler rows take their frequency from the library's own helpers, so a mistake in those
    // could pass here; the literal rows are what pins the spacing and the digits.
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        const auto row = rows.find(i);
        if (row != rows.end()) {
            text += row->second + "\n";
        } else {
            const double f = SweepFrequency(source.settings.freq_low, source.settings.decade_count, static_cast<int>(i));
            text += FormatSignificant(f, 9, true) + zero_tail + "\n";
        }
    }
    return text;
}

TEST(CurveExportTest, FrdWholeText) {
    Fixture fx(10, 2);
    fx.Set(Curve::Spl, 0, 85.25, -12.5);
    fx.Set(Curve::Spl, 1, 0.000123456789, 179.99999999);
    fx.Set(Curve::Spl, 1000, -3.0, 1e-7);
    fx.Set(Curve::Zspkr, 1, 7.0, 7.0);  // another curve stays out
    const std::string head =
        "* Korvanel 1.2.0\n"
        "* Spl Spkr+box: frequency in Hz, level in dB, phase in degrees\n"
        "* Design: woofer.param\n"
        "* Range: 10-1000 Hz\n"
        "* Compensator on, Low-Up off, Zobel on\n";
    // Point i lies at low · 10^(decades · i / 1000), so point 1 is 10 · 10^0.002 = 10.0461579 Hz.
    // Numbers have nine significant digits: 179.99999999 rounds up to 180.000000, and 1e-7
    // switches to an exponent while 0.000123456789 does not.
    const std::map<std::size_t, std::string> rows{
        {0, "10.0000000 85.2500000 -12.5000000"},
        {1, "10.0461579 0.000123456789 180.000000"},
        {1000, "1000.00000 -3.00000000 1.00000000e-07"},
    };
    EXPECT_EQ(FormatExport(ExportFormat::Frd, fx.source, {Curve::Spl}),
              Expected(head, rows, fx.source, " 0.00000000 0.00000000"));
}

TEST(CurveExportTest, ZmaWholeText) {
    Fixture fx(1, 2);
    // The switches and the range differ from the FRD test, so a header with fixed text would fail
    // in one of the two.
    fx.source.settings.use_compensator = false;
    fx.source.settings.use_low_up = true;
    fx.source.settings.use_zobel = false;
    fx.source.design_name = "Defaults";
    fx.Set(Curve::ZspkrInBox, 0, 6.4, 0.0);
    fx.Set(Curve::ZspkrInBox, 999, 41.5, -45.25);
    const std::string head =
        "* Korvanel 1.2.0\n"
        "* Z Spkr in Box: frequency in Hz, impedance in Ohm, phase in degrees\n"
        "* Design: Defaults\n"
        "* Range: 1-100 Hz\n"
        "* Compensator off, Low-Up on, Zobel off\n";
    // Point 999 is the last but one: 10^(2 · 0.999) = 10^1.998 = 99.5405417 Hz.
    const std::map<std::size_t, std::string> rows{
        {0, "1.00000000 6.40000000 0.00000000"},
        {999, "99.5405417 41.5000000 -45.2500000"},
    };
    EXPECT_EQ(FormatExport(ExportFormat::Zma, fx.source, {Curve::ZspkrInBox}),
              Expected(head, rows, fx.source, " 0.00000000 0.00000000"));
}

// Columns in the order chosen; physical units, so excursion and current are
// divided back from their graph scale.
TEST(CurveExportTest, CsvWholeText) {
    Fixture fx(100, 1);
    fx.Set(Curve::Spl, 0, 90.0, -90.0);
    fx.Set(Curve::ConeVelocity, 0, 12.5, 3.0);
    // Stored at ten times the physical value: 123.4 comes out as 12.34 mm, and the 25 of AmpI as
    // 2.5 A.
    fx.Set(Curve::SpeakerX, 0, 123.4, 45.0);
    fx.Set(Curve::AmpI, 0, 25.0, -1.5);
    fx.Set(Curve::Zspkr, 1000, 8.0, 0.5);
    // CSV has one heading row and no comment lines; each curve adds an amplitude and a phase
    // column.
    const std::string head = "f_Hz,Spl_dB,Spl_deg,ConeVelocity_cm_s,ConeVelocity_deg,SpeakerX_mm,SpeakerX_deg,"
                             "AmpI_A,AmpI_deg,Zspkr_Ohm,Zspkr_deg\n";
    // One zero cell with its comma. Five curves make ten cells, so row 0 sets eight and ends in
    // two of these, and row 1000 has eight of them before Zspkr's pair.
    const std::string z = ",0.00000000";
    const std::map<std::size_t, std::string> rows{
        {0, "100.000000,90.0000000,-90.0000000,12.5000000,3.00000000,12.3400000,45.0000000,2.50000000,-1.50000000" +
                z + z},
        {1000, "1000.00000" + z + z + z + z + z + z + z + z + ",8.00000000,0.500000000"},
    };
    EXPECT_EQ(FormatExport(ExportFormat::Csv, fx.source,
                           {Curve::Spl, Curve::ConeVelocity, Curve::SpeakerX, Curve::AmpI, Curve::Zspkr}),
              Expected(head, rows, fx.source, z + z + z + z + z + z + z + z + z + z));
}

// Every curve's caption, unit and scale, as the second comment line and the
// amplitude of a single-curve file say them.
TEST(CurveExportTest, EachCurveInItsPhysicalUnit) {
    const struct {
        Curve curve;
        const char* quantity;
        const char* amplitude;  // of a graph value of 50
    } cases[] = {
        {Curve::Zspkr, "Z Spkr in Air: frequency in Hz, impedance in Ohm", "50.0000000"},
        {Curve::ZspkrInBox, "Z Spkr in Box: frequency in Hz, impedance in Ohm", "50.0000000"},
        {Curve::Zzobel, "Z Zobel: frequency in Hz, impedance in Ohm", "50.0000000"},
        {Curve::ZzobelSpkrBox, "Z Zobel+Spkr in Box: frequency in Hz, impedance in Ohm", "50.0000000"},
        {Curve::LowUp, "LowUp: frequency in Hz, level in dB", "50.0000000"},
        {Curve::Comp, "Compensator: frequency in Hz, level in dB", "50.0000000"},
        {Curve::All, "All: frequency in Hz, level in dB", "50.0000000"},
        {Curve::ConeVelocity, "Cone Velocity: frequency in Hz, velocity in cm/s", "50.0000000"},
        {Curve::SpeakerX, "Speaker X: frequency in Hz, excursion in mm", "5.00000000"},
        {Curve::Spl, "Spl Spkr+box: frequency in Hz, level in dB", "50.0000000"},
        {Curve::AmpV, "Amplifier V Out: frequency in Hz, voltage in V", "50.0000000"},
        {Curve::AmpI, "Amplifier I Out: frequency in Hz, current in A", "5.00000000"},
    };
    Fixture fx(10, 2);
    for (const auto& c : cases) {
        // Point 500 is the middle of two decades, 10 · 10^1 = 100 Hz. Earlier cases stay set in
        // the store, which does not matter because each export names one curve.
        fx.Set(c.curve, 500, 50.0, 0.0);
        const std::string text = FormatExport(ExportFormat::Frd, fx.source, {c.curve});
        // The line breaks on both sides make the match cover a whole line.
        EXPECT_NE(text.find("\n* " + std::string(c.quantity) + ", phase in degrees\n"), std::string::npos) << c.quantity;
        EXPECT_NE(text.find("\n100.000000 " + std::string(c.amplitude) + " 0.00000000\n"), std::string::npos)
            << c.quantity;
    }
}

// Tools skip such rows or show them; dropping them would shift every later point.
TEST(CurveExportTest, NonFiniteSamplesKeepTheirRows) {
    Fixture fx(10, 2);
    fx.Set(Curve::SpeakerX, 2, kNan, kInf);
    fx.Set(Curve::SpeakerX, 3, -kInf, kNan);
    const std::string frd = FormatExport(ExportFormat::Frd, fx.source, {Curve::SpeakerX});
    EXPECT_NE(frd.find("\n10.0461579 0.00000000 0.00000000\n10.0925289 Nan +Inf\n10.1391139 -Inf Nan\n"),
              std::string::npos);
    const std::string csv = FormatExport(ExportFormat::Csv, fx.source, {Curve::SpeakerX});
    EXPECT_NE(csv.find("\n10.0925289,Nan,+Inf\n10.1391139,-Inf,Nan\n"), std::string::npos);
    // One heading and 1001 points: the row count does not depend on the values.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1002);
}

// A design named after a file whose name holds a line break stays one comment line.
TEST(CurveExportTest, DesignNameStaysOneCommentLine) {
    Fixture fx(10, 2);
    // A break left in would start a line without the asterisk, which a reader could take for data.
    // Each break becomes one space.
    fx.source.design_name = "two\nlines\r.param";
    const std::string text = FormatExport(ExportFormat::Zma, fx.source, {Curve::Zspkr});
    EXPECT_NE(text.find("\n* Design: two lines .param\n* Range: "), std::string::npos);
}

TEST(CurveExportTest, FormatFromExtension) {
    // The extension is what follows the last dot of the last path part, in upper or lower case. A
    // name that begins with its only dot has none, so .frd is not a match, and x.csv/ ends without
    // a file name.
    const struct {
        const char* path;
        bool known;
        ExportFormat format;
    } cases[] = {
        {"a.frd", true, ExportFormat::Frd},
        {"/x/y/Woofer.ZMA", true, ExportFormat::Zma},
        {"dir.frd/b.Csv", true, ExportFormat::Csv},
        {"a.b.fRd", true, ExportFormat::Frd},
        {"a.frd.txt", false, {}},
        {"a.frdx", false, {}},
        {"a.fr", false, {}},
        {"afrd", false, {}},
        {"a.", false, {}},
        {".frd", false, {}},
        {"/x/.zma", false, {}},
        {"x.csv/", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // f starts at a format other than the expected one, so a match must write it, and a path
        // that is not recognised must leave it.
        ExportFormat f = ExportFormat::Csv == c.format ? ExportFormat::Frd : ExportFormat::Csv;
        const ExportFormat before = f;
        EXPECT_EQ(ExportFormatOf(c.path, f), c.known) << c.path;
        EXPECT_EQ(f, c.known ? c.format : before) << c.path;
    }
}

TEST(CurveExportTest, ProblemsRefuseWhatAFormatCannotHold) {
    // An empty problem means the choice can be exported. An .frd file takes an impedance as well
    // as a level, a .zma file only an impedance, and a .csv file several curves of mixed kinds,
    // but each just once. 12 is not a curve and is refused by its number.
    const struct {
        ExportFormat format;
        std::vector<Curve> curves;
        const char* problem;
    } cases[] = {
        {ExportFormat::Frd, {Curve::Spl}, ""},
        {ExportFormat::Frd, {Curve::Zzobel}, ""},
        {ExportFormat::Zma, {Curve::ZzobelSpkrBox}, ""},
        {ExportFormat::Csv, {Curve::AmpI, Curve::Zspkr, Curve::Spl}, ""},
        {ExportFormat::Zma, {Curve::Spl}, "Spl (Spl Spkr+box) is not an impedance; a .zma file holds an impedance curve"},
        {ExportFormat::Zma, {Curve::SpeakerX},
         "SpeakerX (Speaker X) is not an impedance; a .zma file holds an impedance curve"},
        {ExportFormat::Frd, {Curve::Spl, Curve::All}, "a .frd file holds exactly one curve, not 2"},
        {ExportFormat::Zma, {Curve::Zspkr, Curve::ZspkrInBox}, "a .zma file holds exactly one curve, not 2"},
        {ExportFormat::Frd, {}, "no curve chosen to export"},
        {ExportFormat::Csv, {}, "no curve chosen to export"},
        {ExportFormat::Csv, {Curve::Spl, Curve::AmpV, Curve::Spl}, "Spl is chosen more than once"},
        {ExportFormat::Csv, {static_cast<Curve>(12)}, "unknown curve 12"},
    };
    for (const auto& c : cases) {
        const std::string problem = ExportProblem(c.format, c.curves);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
}

TEST(CurveExportTest, ExportSavesWholeOrNothing) {
    TempDir dir;
    Fixture fx(10, 2);
    fx.Set(Curve::Spl, 0, 1.0, 2.0);
    std::string error;
    ASSERT_TRUE(ExportCurves(dir / "spl.frd", ExportFormat::Frd, fx.source, {Curve::Spl}, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "spl.frd"), FormatExport(ExportFormat::Frd, fx.source, {Curve::Spl}));

    // A refused choice leaves an earlier file as it was.
    WriteBytes(dir / "old.zma", "old");
    EXPECT_FALSE(ExportCurves(dir / "old.zma", ExportFormat::Zma, fx.source, {Curve::Spl}, error));
    EXPECT_EQ(error, "Spl (Spl Spkr+box) is not an impedance; a .zma file holds an impedance curve");
    EXPECT_EQ(ReadBytes(dir / "old.zma"), "old");

    // Missing folders are not created on the way, and the listing below shows that the failed save
    // left no temporary file.
    const std::string missing = dir / "no/such/spl.csv";
    EXPECT_FALSE(ExportCurves(missing, ExportFormat::Csv, fx.source, {Curve::Spl}, error));
    EXPECT_EQ(error, "File not found (" + missing + ")");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"old.zma", "spl.frd"}));

    // No store is attached to this source, so there is nothing to format; the export is refused
    // and x.frd does not appear.
    ExportSource nothing;
    EXPECT_FALSE(ExportCurves(dir / "x.frd", ExportFormat::Frd, nothing, {Curve::Spl}, error));
    EXPECT_EQ(error, "no curves computed yet");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"old.zma", "spl.frd"}));
}

}  // namespace
}  // namespace korvanel
