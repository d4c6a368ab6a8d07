// The switches section reader on arbitrary bytes after the 24 lines: it must
// end, leave its output alone on failure and name a line of the section, stop
// exactly at a limits tag, and read back whatever it writes; and the whole
// file's reading must agree with it and with the limits reader after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "core/files/limits_section.h"
#include "core/files/parameter_file.h"
#include "core/files/section_lines.h"
#include "core/files/switches_section.h"
#include "core/text/display_text.h"
#include "fuzz_check.h"

namespace {

constexpr int kFirstLine = 25;

// Lines as the readers count them: every LF, CR LF or lone CR ends one.
int LineCount(std::string_view text) {
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++lines;
    }
    return lines;
}

// The 24 lines every file starts with.
const std::string& Lines() {
    static const std::string lines = korvanel::FormatParameterFile(korvanel::ParameterValues{});
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanel;
    const std::string_view rest(reinterpret_cast<const char*>(data), size);
    const DesignSwitches stale{true, false, true, 5};
    SwitchesSectionResult result;
    result.switches = stale;
    result.rest_offset = 12345;
    int error_line = -7;
    std::string reason;
    const bool read = ParseSwitchesSection(rest, kFirstLine, result, error_line, reason);
    if (!read) {
        FUZZ_CHECK(!result.found && result.switches == stale && result.rest_offset == 12345,
                   "a failed read changed the result");
        // A section's line comes after its tag line.
        FUZZ_CHECK(error_line > kFirstLine && error_line < kFirstLine + LineCount(rest),
                   "error line " + std::to_string(error_line));
        FUZZ_CHECK(!reason.empty(), "a refusal without a reason");
        const std::string message = InvalidInput("x.param", error_line, reason).UserText();
        FUZZ_CHECK(DisplayText(message) == message, "the message is not UTF-8");
    } else {
        FUZZ_CHECK(result.switches.range < kRanges.size(), "range index out of the table");
        FUZZ_CHECK(result.found || result.switches == DesignSwitches{}, "switches without a section");
        FUZZ_CHECK(result.rest_offset <= rest.size(), "rest beyond the text");
        const std::string_view after = rest.substr(result.rest_offset);
        if (!after.empty()) {
            // The limits reader's line numbers go on from here.
            FUZZ_CHECK(result.rest_line == kFirstLine + LineCount(rest.substr(0, result.rest_offset)) - 1,
                       "rest line out of step");
            std::size_t pos = 0;
            FUZZ_CHECK(TrimmedLine(TakeSectionLine(after, pos)) == kLimitsTag, "stopped short of a limits tag");
        }
        if (rest.find(kSwitchesTag) == std::string_view::npos) FUZZ_CHECK(!result.found, "a section untagged");
        // Written and read again: the same four, and nothing left over.
        const std::string written = FormatSwitchesSection(result.switches);
        SwitchesSectionResult again;
        FUZZ_CHECK(ParseSwitchesSection(written, kFirstLine, again, error_line, reason), "own section refused: " + reason);
        FUZZ_CHECK(again.found && again.switches == result.switches, "the section read back");
        FUZZ_CHECK(again.rest_offset == written.size(), "own section left text over");
    }

    // The whole file reads exactly when both sections do, and says so.
    ParameterFileContents contents;
    contents.switches = stale;
    std::string file_reason;
    int file_line = 0;
    const bool file_read = ParseParameterFile(Lines() + std::string(rest), contents, file_line, file_reason);
    LimitsSectionResult limits;
    const bool limits_read = read && ParseLimitsSection(rest.substr(result.rest_offset), result.rest_line, limits,
                                                        error_line, reason);
    FUZZ_CHECK(file_read == limits_read, "the file's reading and its sections' disagree");
    if (!file_read) {
        FUZZ_CHECK(contents.switches == stale && !contents.has_switches, "a refused file changed the switches");
        return 0;
    }
    FUZZ_CHECK(contents.has_switches == result.found && contents.switches == result.switches, "the file's switches");
    FUZZ_CHECK(contents.has_limits == limits.found && contents.limits == limits.limits, "the file's limits");
    // Saved as a design is saved, it opens as the same design.
    const std::string saved = FormatParameterFile(contents.values, contents.switches, contents.limits);
    FUZZ_CHECK(saved.compare(0, Lines().size(), Lines()) == 0, "the sections changed the 24 lines");
    ParameterFileContents reopened;
    FUZZ_CHECK(ParseParameterFile(saved, reopened, file_line, file_reason), "own file refused: " + file_reason);
    FUZZ_CHECK(reopened.has_switches && reopened.switches == contents.switches, "the switches read back");
    FUZZ_CHECK(reopened.limits == contents.limits, "the limits read back");
    return 0;
}
