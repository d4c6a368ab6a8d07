// The sweep's four-lane atan2 on arbitrary bit patterns, lane against lane
// and against std::atan2: within 1 ulp where both operands are regular,
// bit for bit where either is a zero, subnormal, infinity, NaN or extreme;
// and never beyond ±pi, which would put a phase past ±180°.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/model/fast_atan2.h"
#include "core/text/number_text.h"
#include "fuzz_check.h"

namespace {

bool SameBits(double a, double b) {
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y || (std::isnan(a) && std::isnan(b));
}

std::uint64_t UlpDistance(double a, double b) {
    if (std::signbit(a) != std::signbit(b)) return a == b ? 0 : UINT64_MAX;
    std::int64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return static_cast<std::uint64_t>(x > y ? x - y : y - x);
}

bool Regular(double v) {
    const double a = std::fabs(v);
    return a >= 0x1p-400 && a <= 0x1p400;
}

std::string Pair(double y, double x) { return "y=" + korvanel::FormatCsv(y) + " x=" + korvanel::FormatCsv(x); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Groups of four (y, x) pairs; a short last group is padded with zeros.
    for (std::size_t start = 0; start < size; start += 64) {
        double ys[4] = {}, xs[4] = {};
        for (int lane = 0; lane < 4; ++lane) {
            const std::size_t at = start + static_cast<std::size_t>(lane) * 16;
            if (at + 16 > size) break;
            std::memcpy(&ys[lane], data + at, 8);
            std::memcpy(&xs[lane], data + at + 8, 8);
        }
        const korvanel::Wide r = korvanel::FastAtan2(korvanel::LoadWide(ys), korvanel::LoadWide(xs));
        for (int lane = 0; lane < 4; ++lane) {
            const double y = ys[lane], x = xs[lane], got = r[lane], want = std::atan2(y, x);
            FUZZ_CHECK(SameBits(got, korvanel::FastAtan2(y, x)), "lanes differ for " + Pair(y, x));
            if (Regular(y) && Regular(x)) {
                FUZZ_CHECK(UlpDistance(got, want) <= 1, "more than 1 ulp off for " + Pair(y, x));
            } else {
                FUZZ_CHECK(SameBits(got, want), "special case differs for " + Pair(y, x));
            }
            FUZZ_CHECK(std::isnan(got) || std::fabs(got) <= 0x1.921fb54442d18p+1, "beyond pi for " + Pair(y, x));
        }
    }
    return 0;
}
