/*
 * Turns a driver into texts for three uses: a row of the list, the lines of the panel and the
 * contents of the main window's fields. The first two compute the Thiele/Small values afresh from
 * the driver's elements and round them for reading. The field texts start from the stored values
 * through each field's unit conversion, either exact (DriverFieldTexts) or rounded as the field
 * shows them (DriverShownTexts), and both put Bl first.
 */
#include "core/form/dialogs/driver_rows.h"

#include <cctype>
#include <cmath>

#include "core/drivers/thiele_small.h"
#include "core/form/common/typed_number.h"
#include "core/text/display_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

constexpr int kListDigits = 4;
constexpr int kPanelDigits = 6;

// The cast matters because tolower is undefined for a negative char. It folds byte by byte, so in
// the default C locale only A to Z change.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A limit of 0 is one the driver does not give.
std::string Known(double v, int digits) { return v > 0 ? FormatSignificant(v, digits) : "-"; }

double Shown(InputField f, double v) { return Info(f).conversion.ToShown(v); }

}  // namespace

const std::array<DriverColumnInfo, kDriverColumnCount>& DriverColumns() {
    static const std::array<DriverColumnInfo, kDriverColumnCount> kColumns = {{
        {DriverColumn::Name, "Name", false},
        {DriverColumn::Maker, "Maker", false},
        {DriverColumn::Fs, "fs Hz", true},
        {DriverColumn::Qts, "Qts", true},
        {DriverColumn::Vas, "Vas L", true},
        {DriverColumn::Re, "Re Ohm", true},
        {DriverColumn::Sd, "Sd cm\u00b2", true},
        {DriverColumn::Xmax, "Xmax mm", true},
    }};
    return kColumns;
}

// `name` stays raw, to look the driver up by, while the Name column holds its display form.
DriverRow RowOf(const Driver& d) {
    const ThieleSmall ts = ThieleSmallOf(d);
    DriverRow row;
    row.name = d.name;
    // Sets key and text together. The key is not rounded, so 31.421 and 31.424 sort apart though
    // both show as 31.42.
    const auto set = [&row](DriverColumn c, double key, std::string text) {
        row.key[static_cast<std::size_t>(c)] = key;
        row.text[static_cast<std::size_t>(c)] = std::move(text);
    };
    set(DriverColumn::Name, 0, DisplayText(d.name));
    set(DriverColumn::Maker, 0, DisplayText(d.maker));
    set(DriverColumn::Fs, ts.fs, FormatSignificant(ts.fs, kListDigits));
    set(DriverColumn::Qts, ts.Qts, FormatSignificant(ts.Qts, kListDigits));
    set(DriverColumn::Vas, ts.Vas * 1000, FormatSignificant(ts.Vas * 1000, kListDigits));
    set(DriverColumn::Re, d.Re, FormatSignificant(d.Re, kListDigits));
    set(DriverColumn::Sd, Shown(InputField::Sd, d.Sd), FormatSignificant(Shown(InputField::Sd, d.Sd), kListDigits));
    set(DriverColumn::Xmax, d.Xmax > 0 ? d.Xmax : 0, Known(d.Xmax, kListDigits));
    return row;
}

// " WOOF " becomes "woof" and so finds "Mid-Woofer".
bool MatchesSearch(const Driver& d, std::string_view search) {
    const std::string wanted = Lower(TrimBlanks(search));
    if (wanted.empty()) return true;
    return Lower(d.name).find(wanted) != std::string::npos || Lower(d.maker).find(wanted) != std::string::npos;
}

std::vector<PanelLine> PanelOf(const Driver& d) {
    const ThieleSmall ts = ThieleSmallOf(d);
    const auto v = [](double x) { return FormatSignificant(x, kPanelDigits); };
    std::vector<PanelLine> lines = {
        {"fs", v(ts.fs), "Hz"},   {"Qms", v(ts.Qms), ""}, {"Qes", v(ts.Qes), ""},
        {"Qts", v(ts.Qts), ""},   {"Vas", v(ts.Vas * 1000), "L"},
    };
    for (InputField f : kDriverFields) {
        const InputFieldInfo& info = Info(f);
        // Sd takes the same spelling of its unit as the list's column title, whatever Info gives.
        const std::string unit = f == InputField::Sd ? "cm\u00b2" : std::string(info.unit);
        lines.push_back({std::string(info.name), v(Shown(f, DriverValue(d, f))), unit});
    }
    lines.push_back({"Xmax", Known(d.Xmax, kPanelDigits), "mm"});
    lines.push_back({"Pe", Known(d.Pe, kPanelDigits), "W"});
    return lines;
}

// Formats the shown value, reads it back as the field would and measures the miss in stored units.
// While there is a miss, it tries the neighbouring doubles on both sides.
std::string ExactFieldText(InputField f, double value) {
    const UnitConversion& c = Info(f).conversion;
    const double shown = c.ToShown(value);
    std::string best = FormatRoundTrip(shown);
    double best_miss = std::fabs(c.ToStored(ParseEditValue(best)) - value);
    double up = shown, down = shown;
    // At most 8 steps each way, so 16 candidates. The loop ends at the first step with an exact
    // hit; without one, the closest text found is returned.
    for (int step = 0; step < 8 && best_miss > 0; ++step) {
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
        for (double candidate : {up, down}) {
            std::string text = FormatRoundTrip(candidate);
            const double miss = std::fabs(c.ToStored(ParseEditValue(text)) - value);
            // Strictly smaller, so on a tie the candidate tried earlier, nearer to the shown
            // value, is kept.
            if (miss < best_miss) {
                best = std::move(text);
                best_miss = miss;
            }
        }
    }
    return best;
}

std::vector<std::pair<InputField, std::string>> DriverFieldTexts(const Driver& d) {
    std::vector<std::pair<InputField, std::string>> texts;
    texts.emplace_back(InputField::Bl, ExactFieldText(InputField::Bl, d.Bl));
    for (InputField f : kDriverFields) {
        // Bl is already in front. Typed again here, it would recompute elements that earlier
        // entries had just set.
        if (f != InputField::Bl) texts.emplace_back(f, ExactFieldText(f, DriverValue(d, f)));
    }
    return texts;
}

std::vector<std::pair<InputField, std::string>> DriverShownTexts(const Driver& d) {
    std::vector<std::pair<InputField, std::string>> texts;
    texts.emplace_back(InputField::Bl, FormatFieldValue(Shown(InputField::Bl, d.Bl)));
    for (InputField f : kDriverFields) {
        if (f != InputField::Bl) texts.emplace_back(f, FormatFieldValue(Shown(f, DriverValue(d, f))));
    }
    return texts;
}

}  // namespace korvanel
