// The measurement reader on arbitrary bytes: it must end, and what it accepts
// must be a measurement the program can draw (matching columns, at least two
// rows, frequencies above 0 and rising, finite numbers, no negative
// impedance); what it refuses names a line of the text and leaves the caller's
// measurement alone. The same text read as an impedance differs from its
// reading as a response only by the refusal of a negative value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "core/measure/measurement_file.h"
#include "fuzz_check.h"

namespace {

using korvanel::FileError;
using korvanel::Measurement;
using korvanel::MeasurementKind;

// Lines as the reader counts them: every LF, CR LF or lone CR ends one, and
// a line end at the very end opens none; an empty text is one empty line.
int LineCount(std::string_view text) {
    int ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++ends;
    }
    const bool open_last = text.empty() || (text.back() != '\n' && text.back() != '\r');
    return ends + (open_last ? 1 : 0);
}

Measurement Sentinel() { return Measurement{MeasurementKind::Impedance, "untouched", {-1.0}, {}, {7.0, 8.0}}; }

bool IsSentinel(const Measurement& m) {
    const Measurement s = Sentinel();
    return m.kind == s.kind && m.name == s.name && m.freq == s.freq && m.value == s.value && m.phase == s.phase;
}

// Reads `text` as the file `path`; returns whether it was accepted, after
// checking whatever came out.
bool CheckRead(std::string_view text, const std::string& path, MeasurementKind kind, Measurement& m,
               FileError& err) {
    m = Sentinel();
    err = FileError{};
    if (!korvanel::ParseMeasurement(text, path, m, err)) {
        FUZZ_CHECK(IsSentinel(m), "a refused text changed the measurement");
        FUZZ_CHECK(err.message == korvanel::kInvalidInput && err.path == path && !err.detail.empty(), err.UserText());
        FUZZ_CHECK(err.line >= 1 && err.line <= LineCount(text), err.UserText());
        return false;
    }
    const std::size_t rows = m.freq.size();
    FUZZ_CHECK(m.kind == kind && m.name == path, "kind or name");
    FUZZ_CHECK(rows >= 2 && rows <= korvanel::kMaxMeasurementRows, "row count " + std::to_string(rows));
    FUZZ_CHECK(m.value.size() == rows, "value column size");
    FUZZ_CHECK(m.phase.empty() || m.phase.size() == rows, "phase column size");
    for (std::size_t i = 0; i < rows; ++i) {
        FUZZ_CHECK(std::isfinite(m.freq[i]) && m.freq[i] > 0, "frequency " + std::to_string(i));
        FUZZ_CHECK(i == 0 || m.freq[i] > m.freq[i - 1], "frequencies not rising at " + std::to_string(i));
        FUZZ_CHECK(std::isfinite(m.value[i]), "value " + std::to_string(i));
        FUZZ_CHECK(kind == MeasurementKind::Response || m.value[i] >= 0, "negative impedance");
        FUZZ_CHECK(m.phase.empty() || std::isfinite(m.phase[i]), "phase " + std::to_string(i));
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Measurement response;
    Measurement impedance;
    FileError response_err;
    FileError impedance_err;
    const bool as_response = CheckRead(text, "fuzz.frd", MeasurementKind::Response, response, response_err);
    const bool as_impedance = CheckRead(text, "fuzz.ZMA", MeasurementKind::Impedance, impedance, impedance_err);
    if (as_impedance) {
        FUZZ_CHECK(as_response, "an impedance text refused as a response: " + response_err.UserText());
        FUZZ_CHECK(impedance.freq == response.freq && impedance.value == response.value &&
                       impedance.phase == response.phase,
                   "the two readings differ");
    } else if (as_response) {
        FUZZ_CHECK(impedance_err.detail == "an impedance cannot be negative", impedance_err.UserText());
    } else {
        // Only the negative value check is added, so the first refusal found
        // while reading as an impedance can come no later than the response's.
        FUZZ_CHECK(impedance_err.line <= response_err.line, impedance_err.UserText() + " / " + response_err.UserText());
    }
    return 0;
}
