// The driver-file reader on arbitrary bytes: it must end without throwing,
// refuse with a line inside the text and a one-line reason, leave its output
// alone on failure, and whatever it accepts must come back the same driver,
// bit for bit, once written and read again.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/drivers/driver_file.h"
#include "fuzz_check.h"

namespace {

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool SameDriver(const korvanel::Driver& a, const korvanel::Driver& b) {
    return a.name == b.name && a.maker == b.maker && a.note == b.note && SameBits(a.Sd, b.Sd) &&
           SameBits(a.Bl, b.Bl) && SameBits(a.Re, b.Re) && SameBits(a.Le, b.Le) && SameBits(a.Cms, b.Cms) &&
           SameBits(a.Mms, b.Mms) && SameBits(a.Rms, b.Rms) && SameBits(a.Xmax, b.Xmax) && SameBits(a.Pe, b.Pe);
}

korvanel::Driver Sentinel() {
    korvanel::Driver d;
    d.name = "sentinel";
    d.Sd = 1.5;
    d.Pe = 7;
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    korvanel::Driver d = Sentinel();
    int line = 0;
    std::string reason;
    if (!korvanel::ParseDriverFile(text, d, line, reason)) {
        int lines = 1;
        for (const char c : text) lines += c == '\n';
        FUZZ_CHECK(line >= 1 && line <= lines, "refusal's line " + std::to_string(line) + " outside the text");
        FUZZ_CHECK(!reason.empty() && reason.find('\n') == std::string::npos, "reason: " + reason);
        FUZZ_CHECK(SameDriver(d, Sentinel()), "a refused file changed the driver");
        return 0;
    }
    std::string check;
    FUZZ_CHECK(korvanel::CheckDriverValues(d, check), "an accepted driver fails the save's check: " + check);
    const std::string written = korvanel::FormatDriverFile(d);
    korvanel::Driver back = Sentinel();
    FUZZ_CHECK(korvanel::ParseDriverFile(written, back, line, reason), "its own file refused: " + reason);
    FUZZ_CHECK(SameDriver(back, d), "written and read again, the driver changed");
    FUZZ_CHECK(korvanel::FormatDriverFile(back) == written, "writing is not stable");
    return 0;
}
