/*
 * Tests the session behind the drivers dialog against a real library in a temporary folder and a
 * design that records what is typed into it. Drivers go from the library through the session's
 * rows and selection into the design, and back from the design, a data sheet, an imported file or
 * a fit into the library. Tests that use Store call it before making the session, so that its list
 * already has the drivers. Replacing and deleting go through one counted question, whose answer
 * the test sets beforehand. The last two tests reach the library through the graph form and the
 * fit session.
 */
#include "core/form/dialogs/drivers_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/drivers/driver_file.h"
#include "core/drivers/thiele_small.h"
#include "core/files/file_read.h"
#include "core/files/parameter_file.h"
#include "core/form/graph/graph_form.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"
#include "../graph_fixture.h"
#include "../recording_design.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

using testing::RecordingDesign;
using testing::TempDir;

// Values are in SI units, so Sd 0.0466 is 466 cm². Callers vary Cms and Mms because these two
// alone set fs = 1 / (2 pi sqrt(Cms Mms)). Limits such as Xmax stay unset, which the list must
// cope with.
Driver Woofer(const std::string& name, const std::string& maker, double Cms, double Mms) {
    Driver d;
    d.name = name;
    d.maker = maker;
    d.Sd = 0.0466;
    d.Bl = 10.5;
    d.Re = 2.6;
    d.Le = 0.83e-3;
    d.Cms = Cms;
    d.Mms = Mms;
    d.Rms = 2.88;
    return d;
}

const auto kYes = [](const std::string&) { return true; };

// The order of the members matters: library takes its folder from dir, so dir must be constructed
// before it and destroyed after it. The lambda in ask reads answer at the time of the call, so a
// test can change its mind between two saves, while questions adds up over the whole test.
struct DriversFixture : ::testing::Test {
    TempDir dir;
    DriverLibrary library{dir.path().string()};
    RecordingDesign design;
    int questions = 0;
    bool answer = false;
    ConfirmFn ask = [this](const std::string&) {
        ++questions;
        return answer;
    };
    // A failed ASSERT here leaves Store but not the test that called it. The failure is still
    // reported, and the test runs on without the driver.
    void Store(const Driver& d) {
        std::string error;
        ASSERT_TRUE(library.Save(d, false, error)) << error;
    }
    std::vector<std::string> Names(const DriversSession& s) const {
        std::vector<std::string> names;
        for (const DriverRow& r : s.Rows()) names.push_back(r.name);
        return names;
    }
};

// The column's key from a row, by the column's place in the table.
double Key(const DriverRow& r, DriverColumn c) { return r.key[static_cast<std::size_t>(c)]; }
const std::string& Text(const DriverRow& r, DriverColumn c) { return r.text[static_cast<std::size_t>(c)]; }

TEST_F(DriversFixture, TheListShowsNumbersSortsByThemAndSearchesNameAndMaker) {
    // fs about 8.6 Hz and 27 Hz: as texts "8.6" sorts after "27".
    Store(Woofer("Big", "Acme Audio", 3.0e-3, 0.135));
    Store(Woofer("small one", "Other", 0.65e-3, 0.05));
    Store(Woofer("Mid", "ACME", 1.0e-3, 0.1));
    Store(Woofer("Tweetish", "Nobody", 0.1e-3, 0.01));
    DriversSession s(library, design);
    // The expected order is that of the names with capitals before small letters. It is neither
    // the order of saving nor that of fs, where "small one" at about 28 Hz would come before
    // "Tweetish" at about 159 Hz.
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Big", "Mid", "Tweetish", "small one"}));
    const DriverRow& big = s.Rows()[0];
    const double fs = 1 / (2 * std::numbers::pi * std::sqrt(3.0e-3 * 0.135));
    EXPECT_DOUBLE_EQ(Key(big, DriverColumn::Fs), fs);
    EXPECT_EQ(Text(big, DriverColumn::Fs), FormatSignificant(fs, 4));
    // Keys are in the units shown, not in SI: 0.0466 m² becomes 466 cm², and below it Vas becomes
    // about 912 L.
    EXPECT_DOUBLE_EQ(Key(big, DriverColumn::Sd), 466.0);
    EXPECT_DOUBLE_EQ(Key(big, DriverColumn::Vas), 3.0e-3 * 0.0466 * 0.0466 / 7.14e-6 * 1000);
    // An unknown limit shows a dash, but its key must still be a number, so it is 0.
    EXPECT_EQ(Text(big, DriverColumn::Xmax), "-");
    EXPECT_EQ(Key(big, DriverColumn::Xmax), 0);
    EXPECT_LT(Key(s.Rows()[0], DriverColumn::Fs), Key(s.Rows()[1], DriverColumn::Fs));

    struct Case {
        std::string search;
        std::vector<std::string> names;
    };
    // The cases run on one session, so they also show that a search starts from the whole list and
    // doesn't narrow the last result: "small one" is found right after "acme" had excluded it.
    // Case and outer spaces don't count, and "acme" matches through the maker alone.
    for (const Case& c : std::vector<Case>{{"acme", {"Big", "Mid"}},
                                           {"  ONE ", {"small one"}},
                                           {"i", {"Big", "Mid", "Tweetish"}},
                                           {"nothing like it", {}},
                                           {"", {"Big", "Mid", "Tweetish", "small one"}}}) {
        s.SetSearch(c.search);
        EXPECT_EQ(Names(s), c.names) << '"' << c.search << '"';
    }
}

// A driver file from someone else may hold anything: the list and the panel
// show its texts escaped, and still select it by its own name.
TEST_F(DriversFixture, NamesMakersAndNotesFromTheFileAreShownEscaped) {
    Driver d = Woofer("Evil\x1b]0;x\x07", "Acme\tAudio", 1.0e-3, 0.1);
    d.note = "first line\r\nsecond \x1b[2J\nthird";
    Store(d);
    DriversSession s(library, design);
    ASSERT_EQ(s.Rows().size(), 1u);
    // The row keeps the raw name because Select looks the driver up by it. Escaping applies to the
    // displayed texts alone.
    EXPECT_EQ(s.Rows()[0].name, d.name);
    EXPECT_EQ(Text(s.Rows()[0], DriverColumn::Name), "Evil\\x1b]0;x\\x07");
    EXPECT_EQ(Text(s.Rows()[0], DriverColumn::Maker), "Acme\\tAudio");
    s.Select(d.name);
    const std::string panel = s.PanelText();
    // rfind with position 0 can match at the start only, so this checks what the panel begins
    // with.
    EXPECT_EQ(panel.rfind("Evil\\x1b]0;x\\x07\nAcme\\tAudio\n\nfs\t", 0), 0u) << panel;
    // The note keeps its line breaks, with CR LF reduced to LF, while the escape character is
    // spelled out.
    EXPECT_NE(panel.find("\nPe\t- W\n\nfirst line\nsecond \\x1b[2J\nthird"), std::string::npos) << panel;
    s.Select("");
    EXPECT_EQ(s.PanelText(), "");
}

// Gives write access to the value that DriverValue reads. The field's enum value is the index, so
// the array must follow the enum, and f must be one of the seven driver fields. The pointer is
// into d and lives no longer than d.
double* Element(Driver& d, InputField f) {
    double* const elements[] = {&d.Sd, &d.Bl, &d.Re, &d.Le, &d.Cms, &d.Mms, &d.Rms};  // kDriverFields' order
    return elements[static_cast<std::size_t>(f)];
}

TEST(DriverFieldTexts, EveryValueAFieldCanHoldIsTypedExactlyAndTheRestToTheNearest) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 2000; ++i) {
        // Values as the fields store them (a typed number through the unit),
        // and values computed elsewhere.
        const bool from_fields = i % 2 == 0;
        Driver d;
        for (InputField f : kDriverFields) {
            const double shown = mantissa(random) * (f == InputField::Sd ? 100 : 1);
            // Even rounds store exactly what typing the shown number would store, so some text
            // must give the value back bit for bit. Odd rounds move it by a few of the smallest
            // steps of a double, to a value that perhaps no typed number reaches after the unit
            // conversion.
            const double stored = Info(f).conversion.ToStored(shown) * (from_fields ? 1 : 1 + 1e-15);
            *Element(d, f) = stored;
        }
        const auto texts = DriverFieldTexts(d);
        ASSERT_EQ(texts.size(), 7u);
        EXPECT_EQ(texts.front().first, InputField::Bl);
        for (const auto& [f, text] : texts) {
            const UnitConversion& c = Info(f).conversion;
            const double v = DriverValue(d, f);
            // Takes the same way as a field: parse the text, then convert it to SI.
            const double typed = c.ToStored(ParseEditValue(text));
            if (from_fields) {
                ASSERT_EQ(typed, v) << Info(f).name << " " << text;
            } else {
                // The right side is the distance from v to the next larger double, so the typed
                // value may be off by one such step at most.
                ASSERT_LE(std::fabs(typed - v), std::nextafter(v, INFINITY) - v) << Info(f).name << " " << text;
            }
        }
    }
}

TEST_F(DriversFixture, UseTypesTheDriverAndItsLimitsKeepingTheOthers) {
    Driver d = Woofer("W", "", 0.7e-3, 0.1);
    d.Xmax = 6.5;
    Store(d);
    design.limits[Limit::Xmax] = 3;
    design.limits[Limit::Vamp] = 40;
    design.limits[Limit::Pe] = 100;
    DriversSession s(library, design);
    std::string error;
    EXPECT_FALSE(s.Use(error));  // nothing selected
    EXPECT_TRUE(design.typed.empty());
    s.Select("W");
    ASSERT_TRUE(s.Use(error)) << error;
    // Use types the texts as the fields show them, not the exact ones of DriverFieldTexts.
    EXPECT_EQ(design.typed, DriverShownTexts(d));
    EXPECT_EQ(design.limits[Limit::Xmax], 6.5);
    EXPECT_EQ(design.limits[Limit::Pe], 0);  // the driver's is not known
    // Vamp is not a limit that the driver brings along, so the design's own value stays.
    EXPECT_EQ(design.limits[Limit::Vamp], 40);
    EXPECT_EQ(design.recalculations, 2);
}

// A driver worked out from a data sheet holds values of many digits; "Use"
// types each as its field shows it whole, Bl first.
TEST_F(DriversFixture, UseTypesValuesTheFieldsShowWhole) {
    Driver d = Woofer("Sheet", "", 1.08487055e-3, 0.0234567891);
    d.Sd = 0.0123456789;      // m², shown in cm²
    d.Bl = 9.9999999;         // rounds into the next decade
    d.Re = 5.800000001;
    d.Le = 0.000123456789e-3; // mH: too small to show plainly
    d.Rms = 1.5;
    Store(d);
    DriversSession s(library, design);
    s.Select("Sheet");
    std::string error;
    ASSERT_TRUE(s.Use(error)) << error;
    // The texts carry six significant digits without trailing zeros: 0.0123456789 m² is 123.456789
    // cm² and becomes 123.457, and 5.800000001 becomes 5.8. Comparing whole vectors checks the
    // order of typing as well.
    const std::vector<std::pair<InputField, std::string>> expected{
        {InputField::Bl, "10"},        {InputField::Sd, "123.457"},  {InputField::Re, "5.8"},
        {InputField::Le, "1.23457e-04"}, {InputField::Cms, "1.08487"}, {InputField::Mms, "23.4568"},
        {InputField::Rms, "1.5"},
    };
    EXPECT_EQ(design.typed, expected);
}

TEST_F(DriversFixture, SaveCurrentAsStoresTheFieldsAndAsksBeforeReplacing) {
    design.design = ParameterSet{};
    design.design.Sd = 0.05;
    design.design.Bl = 9;
    design.design.Re = 6;
    design.design.Le = 0.5e-3;
    design.design.Cms = 1e-3;
    design.design.Mms = 0.04;
    design.design.Rms = 1.5;
    design.limits[Limit::Xmax] = 4;
    design.limits[Limit::Vamp] = 30;
    DriversSession s(library, design);
    std::string error;
    // A name of spaces alone is refused with a message, before any question is asked.
    EXPECT_FALSE(s.SaveCurrentAs("  ", ask, error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(s.SaveCurrentAs("Mine", ask, error)) << error;
    EXPECT_EQ(questions, 0);
    Driver expected = DriverOf(design.design, design.limits);
    expected.name = "Mine";
    // Find returns null for a name the library doesn't have, so this must stop the test before the
    // next line dereferences the result.
    ASSERT_NE(library.Find("Mine"), nullptr);
    EXPECT_EQ(library.Find("Mine")->driver, expected);
    ASSERT_NE(s.Selected(), nullptr);
    EXPECT_EQ(s.Selected()->name, "Mine");

    // The design now differs from the saved driver, so Re tells which one the library holds: 6
    // until the replacement is confirmed, 7 after it.
    design.design.Re = 7;
    answer = false;
    EXPECT_FALSE(s.SaveCurrentAs("Mine", ask, error));
    EXPECT_TRUE(error.empty());  // declined: nothing to report
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(library.Find("Mine")->driver.Re, 6);
    answer = true;
    ASSERT_TRUE(s.SaveCurrentAs("Mine", ask, error)) << error;
    EXPECT_EQ(library.Find("Mine")->driver.Re, 7);
    EXPECT_EQ(s.Rows().size(), 1u);
}

// The dialog's list was read when it opened; a name another program saved
// since gets the same question, not a lost driver or a bare refusal.
TEST_F(DriversFixture, SaveAsAsksAboutANameAnotherProgramSavedSinceTheListWasRead) {
    // The session must exist before the other library saves, otherwise its list would already have
    // the name. The second library object on the same folder plays the other program.
    DriversSession s(library, design);
    DriverLibrary other(library.Folder());
    std::string error;
    ASSERT_TRUE(other.Save(Woofer("Theirs", "", 1e-3, 0.1), false, error)) << error;
    answer = false;
    EXPECT_FALSE(s.SaveCurrentAs("Theirs", ask, error));
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(questions, 1);
    FileError err;
    // Reading the folder again shows what is really in the files, not what this object remembers
    // from its own save.
    ASSERT_TRUE(other.Load(err));
    EXPECT_EQ(other.Find("Theirs")->driver.Cms, 1e-3);
    answer = true;
    ASSERT_TRUE(s.SaveCurrentAs("Theirs", ask, error)) << error;
    EXPECT_EQ(questions, 2);
    ASSERT_TRUE(other.Load(err));
    EXPECT_EQ(other.Find("Theirs")->driver.Cms, design.design.Cms);
}

TEST_F(DriversFixture, ADataSheetIsSavedOnlyWhenItGivesADriver) {
    DriversSession s(library, design);
    DataSheetForm sheet = s.NewDataSheet();
    // Le is left out on purpose. Bl, Cms, Mms and Rms aren't typed either, since they are worked
    // out from fs, the Q values, Vas, Re and Sd.
    const std::vector<std::pair<SheetField, std::string>> typed = {
        {SheetField::Fs, "27"},  {SheetField::Qms, "4.5"}, {SheetField::Qts, "0.35"}, {SheetField::Vas, "120"},
        {SheetField::Re, "5.6"}, {SheetField::Sd, "530"},  {SheetField::Xmax, "8"},   {SheetField::Name, "Sheet"},
        {SheetField::Maker, "Acme"}};
    for (const auto& [f, text] : typed) sheet.SetText(f, text);
    std::string error;
    std::optional<SheetField> field;
    // Le missing: DriverFromDataSheet's reason, in the dialog.
    EXPECT_FALSE(s.SaveDataSheet(sheet, ask, error, field));
    EXPECT_NE(error.find("Le"), std::string::npos) << error;
    // The field is set when the fault lies in the text of one field, as with the comma in "1,2" or
    // the missing name below. Here the message alone gives the reason.
    EXPECT_FALSE(field.has_value());
    sheet.SetText(SheetField::Le, "1,2");
    EXPECT_FALSE(s.SaveDataSheet(sheet, ask, error, field));
    EXPECT_EQ(field, SheetField::Le);
    // Name is emptied in the same step that mends Le, so the name is the one thing left to refuse.
    sheet.SetText(SheetField::Name, "");
    sheet.SetText(SheetField::Le, "1.2");
    EXPECT_FALSE(s.SaveDataSheet(sheet, ask, error, field));
    EXPECT_EQ(field, SheetField::Name);
    EXPECT_TRUE(library.Drivers().empty());

    sheet.SetText(SheetField::Name, "Sheet");
    ASSERT_TRUE(s.SaveDataSheet(sheet, ask, error, field)) << error;
    // This is a copy, not a reference into the library, because it is compared again after "Sheet"
    // has been renamed away.
    const Driver saved = library.Find("Sheet")->driver;
    const ThieleSmall ts = ThieleSmallOf(saved);
    // The library stores Sd, Bl, Cms and the like, so computing fs, Qts and Vas back from them
    // must return what was typed, up to rounding. Vas 120 L is 0.120 m³.
    EXPECT_NEAR(ts.fs, 27, 1e-9);
    EXPECT_NEAR(ts.Qts, 0.35, 1e-12);
    EXPECT_NEAR(ts.Vas, 0.120, 1e-12);
    EXPECT_NEAR(saved.Le, 1.2e-3, 1e-15);
    EXPECT_EQ(saved.Xmax, 8);
    EXPECT_EQ(saved.maker, "Acme");

    // Edit gives the driver back; a new name leaves the old one.
    s.Select("Sheet");
    DataSheetForm edit = s.EditDataSheet();
    EXPECT_EQ(edit.EditedName(), "Sheet");
    edit.SetText(SheetField::Name, "Sheet 2");
    ASSERT_TRUE(s.SaveDataSheet(edit, ask, error, field)) << error;
    // The form remembers the name it was opened with, so saving under another name moves the
    // driver and doesn't leave a copy.
    EXPECT_EQ(library.Find("Sheet"), nullptr);
    const Driver edited = library.Find("Sheet 2")->driver;
    for (InputField f : kDriverFields) {
        // The elements went to data sheet values and back, so they are compared with a relative
        // tolerance, not bit for bit.
        EXPECT_NEAR(DriverValue(edited, f), DriverValue(saved, f), 1e-12 * DriverValue(saved, f)) << Info(f).name;
    }
    EXPECT_EQ(edited.Xmax, 8);
    EXPECT_EQ(questions, 0);
}

TEST_F(DriversFixture, ImportTakesADriverFileOrAParameterFilesDriver) {
    TempDir elsewhere;
    ParameterSet p;
    // The fields get 1/3, 4/3, 7/3 and so on by their enum value. Different values reveal swapped
    // fields, and endless fractions reveal digits lost in the file.
    for (const InputFieldInfo& info : InputFields()) p.Input(info.id) = 1.0 / 3.0 + static_cast<double>(info.id);
    Limits limits;
    limits[Limit::Xmax] = 7.25;
    limits[Limit::Vamp] = 20;
    FileError err;
    ASSERT_TRUE(SaveParameterFile(elsewhere / "woofer 12.param", p, limits, err)) << err.UserText();
    Driver other = Woofer("From file", "Maker", 1e-3, 0.05);
    testing::WriteBytes(elsewhere / "x.json", FormatDriverFile(other));
    testing::WriteBytes(elsewhere / "bad.json", "{\n  \"korvanel-driver\": 1,\n  \"name\": 5\n}\n");

    DriversSession s(library, design);
    std::string error;
    ASSERT_TRUE(s.Import(elsewhere / "woofer 12.param", ask, error)) << error;
    Driver expected = DriverOf(p, limits);
    // The driver made from a parameter file takes the file's name without its extension. A driver
    // file brings its own name, so x.json below becomes "From file".
    expected.name = "woofer 12";
    ASSERT_NE(library.Find("woofer 12"), nullptr);
    EXPECT_EQ(library.Find("woofer 12")->driver, expected);
    EXPECT_EQ(s.Selected()->name, "woofer 12");
    ASSERT_TRUE(s.Import(elsewhere / "x.json", ask, error)) << error;
    EXPECT_EQ(library.Find("From file")->driver, other);

    EXPECT_FALSE(s.Import(elsewhere / "bad.json", ask, error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_FALSE(s.Import(elsewhere / "missing.param", ask, error));
    EXPECT_FALSE(error.empty());
    // Neither failed import added anything to the two good ones.
    EXPECT_EQ(library.Drivers().size(), 2u);

    // Export writes what Import reads back.
    ASSERT_TRUE(s.ExportSelected(elsewhere / "out.json", error)) << error;
    Driver back;
    int line = 0;
    std::string reason, text;
    ASSERT_TRUE(ReadRegularFile(elsewhere / "out.json", text, err));
    ASSERT_TRUE(ParseDriverFile(text, back, line, reason)) << reason;
    EXPECT_EQ(back, other);
}

TEST_F(DriversFixture, FilesThatAreNotDriversAreShownAndLeftAlone) {
    Store(Woofer("Good", "", 1e-3, 0.05));
    // This is valid JSON with a key that a driver file doesn't have, while b.json isn't JSON at
    // all. Both must be listed with a reason and get no row.
    const std::string broken = "{\n  \"korvanel-driver\": 1,\n  \"name\": \"x\",\n  \"color\": 3\n}\n";
    testing::WriteBytes(dir / "a.json", broken);
    testing::WriteBytes(dir / "b.json", "not json at all");
    DriversSession s(library, design);
    EXPECT_EQ(s.Rows().size(), 1u);
    const std::string text = s.BrokenText();
    EXPECT_EQ(text.rfind("2 files are not drivers: a.json (line ", 0), 0u) << text;
    EXPECT_NE(text.find("; b.json ("), std::string::npos) << text;
    std::string error;
    s.Select("Good");
    ASSERT_TRUE(s.RenameSelected("Better", error)) << error;
    answer = true;
    // No new Select is needed after the rename, because the selection follows the driver to its
    // new name.
    ASSERT_TRUE(s.DeleteSelected(ask, error)) << error;
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(s.Rows().empty());
    std::string kept;
    FileError err;
    ASSERT_TRUE(ReadRegularFile(dir / "a.json", kept, err));
    // Renaming and deleting work in the same folder, so the broken file must come through them
    // byte for byte.
    EXPECT_EQ(kept, broken);
}

TEST_F(DriversFixture, DeleteAsksFirst) {
    Store(Woofer("Keep", "", 1e-3, 0.05));
    DriversSession s(library, design);
    s.Select("Keep");
    std::string error;
    // The fixture's answer is false unless a test changes it, so this deletion is declined. That
    // is not an error: the message stays empty, and the driver and the selection remain.
    EXPECT_FALSE(s.DeleteSelected(ask, error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(questions, 1);
    EXPECT_NE(library.Find("Keep"), nullptr);
    EXPECT_EQ(s.Selected()->name, "Keep");
}

TEST_F(DriversFixture, TheGraphFormOpensTheDialogOnceALibraryAndDesignAreThere) {
    testing::FakeGraphView view;
    GraphForm form(view, kDefaultScalePositions);
    int opened = 0;
    // The callback takes the place of the dialog and counts how often the form opens it.
    view.drivers_dialog = [&](DriversSession& s) {
        ++opened;
        EXPECT_EQ(s.Rows().size(), 1u);  // the default driver of a fresh library
    };
    // The first call has neither a design nor a library and the second has a design alone. Neither
    // may open the dialog.
    form.OpenDrivers();
    form.SetDesignEditor(&design);
    form.OpenDrivers();
    EXPECT_EQ(opened, 0);
    DriverLibrary fresh((dir.path() / "new").string());
    form.SetDriverLibrary(&fresh);
    form.OpenDrivers();
    EXPECT_EQ(opened, 1);
}

TEST_F(DriversFixture, AFreeAirFitIsSavedAsADriverWithTheDesignsSd) {
    Measurement m;
    m.kind = MeasurementKind::Impedance;
    // The 201 points run from 5 Hz to about 1.6 kHz, around the resonance at 1 / (2 pi sqrt(0.03 *
    // 0.4e-3)), about 46 Hz. Only the magnitude is given, so the fit has to manage without a
    // phase.
    for (int i = 0; i <= 200; ++i) {
        const double f = 5.0 * std::pow(10.0, i / 80.0);
        const std::complex<double> jw(0.0, 2.0 * std::numbers::pi * f);
        m.freq.push_back(f);
        m.value.push_back(std::abs(6.0 + jw * 0.5e-3 + 1.0 / (1.0 / (jw * 0.03) + jw * 0.4e-3 + 1.0 / 40.0)));
    }
    design.design.Bl = 10;
    design.design.Sd = 0.05;
    FitSession fit(m, design, [](const Measurement*) {});
    std::string error;
    // At this point there is no fit and no library. The box fit further down shows that a library
    // alone isn't enough, as it takes a successful free-air fit too.
    EXPECT_FALSE(fit.CanSaveAsDriver());
    fit.SetDriverLibrary(&library);
    FitRequest box;
    box.target = FitTarget::Box;
    fit.Fit(box);
    EXPECT_FALSE(fit.CanSaveAsDriver());
    ASSERT_TRUE(fit.Fit(FitRequest{}).ok);
    ASSERT_TRUE(fit.SaveAsDriver("Fitted", ask, error)) << error;
    const Driver& d = library.Find("Fitted")->driver;
    EXPECT_EQ(d.Sd, 0.05);
    EXPECT_NEAR(d.Re, 6.0, 1e-6);
    // One free-air curve can't tell Bl from the moving mass, so Bl is kept from the design. Cms
    // then follows as Lcms / Bl² = 0.03 / 100, which is 0.3 mm/N.
    EXPECT_NEAR(d.Bl, 10.0, 1e-9);
    EXPECT_NEAR(d.Cms, 0.03 / 100.0, 1e-9);
    EXPECT_TRUE(design.typed.empty());  // the design stays
    EXPECT_FALSE(fit.SaveAsDriver("Fitted", ask, error));  // declined replacing
    EXPECT_EQ(questions, 1);
}

}  // namespace
}  // namespace korvanel
