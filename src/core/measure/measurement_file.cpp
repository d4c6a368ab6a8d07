/*
 * Turns the text of a measurement file into frequency, value and phase columns.
 * ReadMeasurementFile loads the text and hands it to ParseMeasurement, which takes one line at a
 * time from Lines, has ReadMeasurementRow classify it and asks RowFault before appending its
 * numbers. The rows gather in a local Measurement that is moved to the caller's only after the
 * last check, which is what keeps a failed read from changing it.
 */
#include "core/measure/measurement_file.h"

#include <cmath>
#include <utility>

#include "core/files/base_name.h"
#include "core/files/file_read.h"
#include "core/measure/measurement_row.h"

namespace korvanel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Hands out the lines of a text, each without its line end, counting them
// 1-based. A line end at the very end of the text opens no further line.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = text_.find_first_of("\r\n", pos_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        line = text_.substr(pos_, stop - pos_);
        pos_ = stop;
        if (pos_ < text_.size()) {
            // CR LF is stepped over as one line end: "1\r\n2" gives two lines, where taking the CR
            // alone would add an empty one and shift every later line number in the errors.
            if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
            ++pos_;
        }
        ++number_;
        return true;
    }

    // The line last handed out; 1 before any, as an empty text is one empty line.
    int Number() const { return number_ > 0 ? number_ : 1; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// Only `text` is folded to lower case, and only its ASCII letters, so the suffix must come in
// lower case already.
bool EndsWithNoCase(std::string_view text, std::string_view lower_suffix) {
    if (text.size() < lower_suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - lower_suffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_suffix[i]) return false;
    }
    return true;
}

// Why a row is refused, or nullptr when it is taken.
const char* RowFault(const MeasurementRow& row, const Measurement& m, bool has_phase) {
    if (row.count < 2) return "a row needs a frequency and a value";
    const bool first = m.freq.empty();
    if (!first && has_phase && row.count < 3) return "the row has no phase, unlike the first row";
    if (!first && !has_phase && row.count >= 3) return "the row has a phase, unlike the first row";
    // Asked before the row is appended, so row 200000 is still taken and the next one refused.
    if (m.freq.size() == kMaxMeasurementRows) return "more than 200000 rows";
    const std::size_t used = has_phase ? 3 : 2;
    for (std::size_t i = 0; i < used; ++i) {
        // Must come before the comparisons below: a NaN makes each of them false and would pass as
        // a valid frequency.
        if (!std::isfinite(row.numbers[i])) return "not a finite number";
    }
    const double freq = row.numbers[0];
    if (freq <= 0) return "frequencies must be above 0";
    // Equal neighbours are refused too: 20 after 20 fails, 20.1 after 20 passes. `first` keeps
    // back() from being called on an empty vector.
    if (!first && freq <= m.freq.back()) return "frequencies must increase";
    if (m.kind == MeasurementKind::Impedance && row.numbers[1] < 0) return "an impedance cannot be negative";
    return nullptr;
}

}  // namespace

MeasurementKind MeasurementKindOf(std::string_view path) {
    return EndsWithNoCase(BaseName(path), ".zma") ? MeasurementKind::Impedance : MeasurementKind::Response;
}

bool ParseMeasurement(std::string_view text, const std::string& path, Measurement& out, FileError& error) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    Measurement m;
    m.kind = MeasurementKindOf(path);
    m.name = BaseName(path);
    bool has_phase = false;
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const MeasurementRow row = ReadMeasurementRow(line);
        if (row.kind == RowKind::Skip) continue;
        if (row.kind == RowKind::Text) {
            // An empty `freq` means no data row has been taken yet; once one has, the same kind of
            // line is an error.
            if (m.freq.empty()) continue;  // a header above the data
            error = InvalidInput(path, lines.Number(), "not a row of numbers");
            return false;
        }
        // Settled by the first data row alone, since `freq` is no longer empty afterwards: "20 7.1
        // -3" sets it, "20 7.1" does not.
        if (m.freq.empty()) has_phase = row.count >= 3;
        if (const char* fault = RowFault(row, m, has_phase)) {
            error = InvalidInput(path, lines.Number(), fault);
            return false;
        }
        m.freq.push_back(row.numbers[0]);
        m.value.push_back(row.numbers[1]);
        if (has_phase) m.phase.push_back(row.numbers[2]);
    }
    // Also catches empty text and text of nothing but headers or comments.
    if (m.freq.size() < 2) {
        error = InvalidInput(path, lines.Number(), "fewer than 2 data rows");
        return false;
    }
    out = std::move(m);
    return true;
}

bool ReadMeasurementFile(const std::string& path, Measurement& out, FileError& error) {
    std::string text;
    if (!ReadRegularFile(path, text, error, kMaxMeasurementFileSize)) {
        // The reader's only content fault is the size.
        if (error.message == kInvalidInput) error.detail = "larger than 16 MiB";
        return false;
    }
    return ParseMeasurement(text, path, out, error);
}

}  // namespace korvanel
