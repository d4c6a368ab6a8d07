#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/curve_store.h"
#include "core/netlist/netlist_values.h"
#include "core/netlist/spice_deck.h"
#include "core/netlist/subcircuits.h"
#include "core/netlist/transient_deck.h"
#include "core/text/number_text.h"
#include "default_design.h"

// The deck's text; that ngspice computes the program's curves from it is
// checked against ngspice itself in the korvanel-cli tests.
namespace korvanel {
namespace {

using testing::DefaultDesign;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines starting with `prefix`, in order.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : LinesOf(text)) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

// Every value as a .param line under the program's name, in the fields'
// order, then the derived elements; each text reads back as the very double.
TEST(SpiceDeckTest, ValuesAsParamLinesThatReadBackExactly) {
    NetlistDesign d = DefaultDesign();
    d.params.Cgy = 0.1 + 0.2;  // needs all 17 digits
    d.params.Rrms = 1.0 / 3.0;
    const std::vector<std::string> lines = LinesStarting(SpiceDeckText(d, "x.data"), ".param ");
    std::vector<NetlistValue> values = InputValues(d.params);
    for (const NetlistValue& v : DerivedValues(d.params)) values.push_back(v);
    ASSERT_EQ(values.size(), 30u);
    ASSERT_EQ(lines.size(), values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::string head = ".param " + std::string(values[k].name) + "=";
        ASSERT_EQ(lines[k].rfind(head, 0), 0u) << lines[k];
        const std::string text = lines[k].substr(head.size());
        EXPECT_NE(text.find('e'), std::string::npos) << text;  // never a scale letter
        double back = 0;
        ASSERT_TRUE(ParseNumberToken(text, true, back)) << text;
        EXPECT_EQ(back, values[k].value) << lines[k];
    }
    EXPECT_EQ(lines[0], ".param Sd=4.66e-02");
    EXPECT_EQ(lines[14], ".param Cgy=3.0000000000000004e-01");
    EXPECT_EQ(lines[24], ".param InputLevel=2e+00");
    EXPECT_EQ(lines[27], ".param Rrms=3.333333333333333e-01");
}

TEST(SpiceDeckTest, HeaderNamesProgramDesignSwitchesAndRange) {
    NetlistDesign d = DefaultDesign();
    d.design_name = "two\nlines.param";  // a file name may hold a line break
    d.settings = SettingsForRange(4, true, false, true);
    const std::vector<std::string> lines = LinesOf(SpiceDeckText(d, "two.data"));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "* Korvanel " KORVANEL_VERSION ": ngspice deck");
    EXPECT_EQ(lines[1], "* Design: two lines.param");
    EXPECT_EQ(lines[2], "* Compensator on, Low-Up off, Zobel on");
    EXPECT_EQ(lines[3], "* Range: 10-10000 Hz");
    EXPECT_EQ(lines[4], "* Run: ngspice -b on this file writes two.data in the current folder:");
    // Outside the .control block every line is a comment, an element, a
    // dot command or empty: a stray word would be read as an element.
    bool control = false;
    for (const std::string& line : lines) {
        control = (control || line == ".control") && line != ".endc";
        if (control || line.empty()) continue;
        EXPECT_NE(std::string("*.RVLCEFXI").find(line[0]), std::string::npos) << line;
    }
    EXPECT_EQ(lines.back(), ".end");
}

// The chain is wired as the program computes it: the compensator before
// the Low-Up filter, each only where switched on, the Zobel network across
// the loudspeaker only where switched on.
TEST(SpiceDeckTest, ChainFollowsTheSwitches) {
    struct Case {
        bool comp, low_up, zobel;
        std::vector<std::string> chain;  // the instance lines' nodes and block
    };
    const std::string amp = " KORVANEL_AMPLIFIER";
    const std::string spk = "Xspk spk 0 mot KORVANEL_DRIVER_IN_BOX";
    const std::string co = " KORVANEL_COMPENSATOR";
    const std::string lu = " KORVANEL_LOWUP";
    const Case cases[] = {
        {false, false, false, {"Xamp in amp" + amp, spk}},
        {true, false, false, {"Xcomp in comp" + co, "Xamp comp amp" + amp, spk}},
        {false, true, false, {"Xlowup in lowup" + lu, "Xamp lowup amp" + amp, spk}},
        {true, true, true, {"Xcomp in comp" + co, "Xlowup comp lowup" + lu, "Xamp lowup amp" + amp, spk,
                            "Xzobel spk 0 KORVANEL_ZOBEL"}},
        {false, false, true, {"Xamp in amp" + amp, spk, "Xzobel spk 0 KORVANEL_ZOBEL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.comp << c.low_up << c.zobel);
        NetlistDesign d = DefaultDesign();
        d.settings = SettingsForRange(1, c.comp, c.low_up, c.zobel);
        const std::string deck = SpiceDeckText(d, "x.data");
        std::vector<std::string> chain;
        for (const char* name : {"Xcomp ", "Xlowup ", "Xamp ", "Xspk ", "Xzobel "}) {
            for (const std::string& line : LinesStarting(deck, name)) chain.push_back(line.substr(0, line.find(" params:")));
        }
        EXPECT_EQ(chain, c.chain);
        EXPECT_EQ(LinesStarting(deck, "Vin in 0 "), std::vector<std::string>{"Vin in 0 dc 0 ac {InputLevel}"});
        // The impedances and the transmissions are there whatever the switches.
        for (const char* name : {"Xair ", "Xbox ", "Xzo ", "Xzb_zobel ", "Xzb_box ", "Xlu ", "Xco ", "Xall_co ", "Xall_lu "}) {
            EXPECT_EQ(LinesStarting(deck, name).size(), 1u) << name;
        }
    }
}

// ".ac dec 1000" over the range; the program's points are one in
// DecadeCount of the analysis' points.
TEST(SpiceDeckTest, AnalysisOverTheRange) {
    const struct {
        std::size_t range;
        const char* ac;
        const char* pick;
    } cases[] = {
        {0, ".ac dec 1000 1e+00 1e+02", "{$sweep}.f[2*k]"},
        {1, ".ac dec 1000 1e+00 1e+03", "{$sweep}.f[3*k]"},
        {2, ".ac dec 1000 1e+01 1e+02", "{$sweep}.f[1*k]"},
        {7, ".ac dec 1000 1e+03 1e+04", "{$sweep}.f[1*k]"},
    };
    for (const auto& c : cases) {
        NetlistDesign d = DefaultDesign();
        d.settings = SettingsForRange(c.range, false, false, false);
        const std::string deck = SpiceDeckText(d, "x.data");
        EXPECT_EQ(LinesStarting(deck, ".ac "), std::vector<std::string>{c.ac});
        EXPECT_NE(deck.find(c.pick), std::string::npos) << c.ac;
    }
}

// The data file gets the frequency and the 24 columns in --csv's order.
TEST(SpiceDeckTest, ControlWritesTheColumnsOfTheCsv) {
    const std::vector<std::string> lines = LinesStarting(SpiceDeckText(DefaultDesign(), "box.data"), "wrdata ");
    ASSERT_EQ(lines.size(), 1u);
    std::string expected = "wrdata box.data";
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        const std::string name(CurveName(static_cast<Curve>(c)));
        expected += " " + name + "_amp";
        expected += " " + name + "_ph";
    }
    EXPECT_EQ(lines[0], expected);
}

// The library: each block once, its values as params: defaults, the
// design's; the deck's instances take them from its .param lines.
TEST(SpiceDeckTest, LibraryHoldsTheBlocksWithTheDesignsValues) {
    NetlistDesign d = DefaultDesign();
    d.params.Rlu3 = 47000;
    const std::string library = SubcircuitLibraryText(d);
    EXPECT_EQ(LinesOf(library).at(0), "* Korvanel " KORVANEL_VERSION ": subcircuits");
    const std::vector<std::string> heads = LinesStarting(library, ".subckt ");
    EXPECT_EQ(heads, (std::vector<std::string>{
                         ".subckt KORVANEL_OPAMP inp inn out",
                         ".subckt KORVANEL_LOWUP in out params: Rlu1=1e+04 Rlu2=1e+04 Rlu3=4.7e+04 Clu1=3.3e-07",
                         ".subckt KORVANEL_COMPENSATOR in out params: Rco1=3.9e+03 Rco2=1e+04 Cco1=1.2e-06 "
                         "Rgy1=2.7e+02 Rgy2=1e+05 Cgy=4.7e-07",
                         ".subckt KORVANEL_AMPLIFIER in out",
                         ".subckt KORVANEL_ZOBEL a b params: Rzo1=2.6e+00 Lzo1=1.23e-02 Czo1=1.2e-03 Rzo2=2.6e+00 "
                         "Czo2=1.2e-04",
                         ".subckt KORVANEL_DRIVER plus minus mot params: Re=2.6e+00 Le=8.3e-04 "
                         "Lcms=7.166249999999999e-02 Cmms=1.2244897959183675e-03 Rrms=3.828125e+01",
                         ".subckt KORVANEL_DRIVER_IN_BOX plus minus mot params: Re=2.6e+00 Le=8.3e-04 "
                         "Lcms=7.166249999999999e-02 Cmms=1.2244897959183675e-03 Rrms=3.828125e+01 "
                         "Lcbx=1.4862396157600986e-02 Rrbx=1.0022727272727274e+04",
                     }));
    EXPECT_EQ(LinesStarting(library, ".ends").size(), heads.size());
    EXPECT_EQ(InstanceParams(Block::LowUp), " params: Rlu1={Rlu1} Rlu2={Rlu2} Rlu3={Rlu3} Clu1={Clu1}");
    EXPECT_EQ(InstanceParams(Block::Amplifier), "");
}

// The transient deck: the chain alone, driven by the PWL of the points in
// volts (or the sine burst from a B source, with the points as breakpoints),
// and the signals of the switches in under the CSV's names. That ngspice
// gives the time responses from it is checked in the transient tests.
TEST(TransientDeckTest, DrivesTheChainAndWritesTheSwitchedInSignals) {
    NetlistDesign d = DefaultDesign();  // InputLevel 2 V
    d.settings = SettingsForRange(1, false, true, false);
    DeckDrive drive;
    drive.times = {0.0, 0.5e-3, 1e-3};
    drive.values = {0.0, 0.25, -1.0};
    drive.stop = 1e-3;
    drive.max_step = 1e-6;
    std::string deck = TransientDeckText(d, drive, "t.data");
    EXPECT_EQ(LinesOf(deck).at(0), "* Korvanel " KORVANEL_VERSION ": ngspice transient");
    const std::string pwl = "Vin in 0 dc 0 PWL(\n+ 0e+00 0e+00\n+ 5e-04 5e-01\n+ 1e-03 -2e+00\n+ )\n";
    EXPECT_NE(deck.find(pwl), std::string::npos) << deck;
    EXPECT_EQ(LinesStarting(deck, ".tran "), std::vector<std::string>{".tran 1e-06 1e-03 0 1e-06"});
    EXPECT_EQ(LinesStarting(deck, "Xlowup ").size(), 1u);
    EXPECT_TRUE(LinesStarting(deck, "Xcomp ").empty());
    EXPECT_TRUE(LinesStarting(deck, "Xair ").empty());  // no impedance circuits
    EXPECT_TRUE(LinesStarting(deck, ".ac ").empty());
    EXPECT_EQ(LinesStarting(deck, "wrdata "),
              std::vector<std::string>{"wrdata t.data Vin_V Vlowup_V AmpV_V AmpI_A ConeVelocity_m_s SpeakerX_m Pressure_Pa"});

    drive.shape = DeckDrive::Shape::SineBurst;
    drive.freq = 50;
    drive.end = 0.04;
    d.settings = SettingsForRange(1, true, false, true);
    deck = TransientDeckText(d, drive, "b.data");
    EXPECT_EQ(LinesStarting(deck, "Bin "), std::vector<std::string>{"Bin x 0 V = {InputLevel}*sin(2*pi*5e+01*time)*u(4e-02-time)"});
    EXPECT_NE(deck.find("Vbreak in x dc 0 PWL(\n+ 0e+00 0\n+ 5e-04 0\n+ 1e-03 0\n+ )\n"), std::string::npos) << deck;
    EXPECT_EQ(LinesStarting(deck, "Xzobel ").size(), 1u);
    EXPECT_EQ(LinesStarting(deck, "wrdata "),
              std::vector<std::string>{"wrdata b.data Vin_V Vcomp_V AmpV_V AmpI_A ConeVelocity_m_s SpeakerX_m Pressure_Pa"});
}

TEST(NetlistValuesTest, EveryValueMustBeAboveZero) {
    NetlistDesign d = DefaultDesign();
    EXPECT_EQ(NetlistValueProblem(d.params), "");
    d.params.Clu1 = 0;
    EXPECT_EQ(NetlistValueProblem(d.params), "Clu1 is 0, and a netlist needs every value above 0");
    d = DefaultDesign();
    d.params.Lcbx = -1.5;  // a derived element too
    EXPECT_EQ(NetlistValueProblem(d.params), "Lcbx is -1.5, and a netlist needs every value above 0");
    d = DefaultDesign();
    d.params.InputLevel = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NetlistValueProblem(d.params), "InputLevel is +Inf, and a netlist needs every value above 0");
}

}  // namespace
}  // namespace korvanel
