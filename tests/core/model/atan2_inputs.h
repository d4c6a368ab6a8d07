#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

// Operand pairs for checking fast atan2 variants against std::atan2, and the
// ulp distance they are judged by.
namespace korvanel::testing {

inline std::uint64_t BitsOf(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Equal bit for bit, or both NaN.
inline bool SameBits(double a, double b) { return (std::isnan(a) && std::isnan(b)) || BitsOf(a) == BitsOf(b); }

// Distance in representable doubles; across zero it counts both zeros.
inline std::uint64_t UlpDistance(double a, double b) {
    auto ordered = [](double x) {
        const auto i = static_cast<std::int64_t>(BitsOf(x));
        return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return static_cast<std::uint64_t>(d < 0 ? -d : d);
}

// `count` pairs (y, x) over all quadrants and the whole exponent range, with
// extra weight where an argument reduction has its edges: |y| close to |x|,
// a quotient just at a change of its top five mantissa bits, near the axes.
inline std::pair<std::vector<double>, std::vector<double>> Atan2Operands(int count, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto mantissa = [&] { return 1.0 + unit(rng); };
    auto sign = [&] { return (rng() & 1) ? 1.0 : -1.0; };
    std::vector<double> ys(static_cast<std::size_t>(count)), xs(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const int e_x = static_cast<int>(rng() % 1000) - 500;
        double x = std::ldexp(mantissa(), e_x);
        double y = 0;
        switch (rng() % 5) {
            case 0: y = std::ldexp(mantissa(), static_cast<int>(rng() % 1000) - 500); break;  // anything
            case 1: y = std::ldexp(mantissa(), e_x + static_cast<int>(rng() % 61) - 30); break;  // binades apart
            case 2: y = x * (1.0 + (unit(rng) - 0.5) * 1e-6); break;  // around the diagonal
            case 3: {  // a quotient at a change of its top bits
                const double step = static_cast<double>(rng() % 33) + (unit(rng) - 0.5) * 1e-9;
                y = x * std::ldexp(1.0 + step / 32, -static_cast<int>(rng() % 34));
                break;
            }
            default: y = x * std::ldexp(mantissa(), -static_cast<int>(rng() % 80)); break;  // near the x axis
        }
        if (rng() & 1) std::swap(x, y);
        ys[i] = sign() * y;
        xs[i] = sign() * x;
    }
    return {std::move(ys), std::move(xs)};
}

// Zeros, infinities, NaNs, subnormals, extremes, and regular values to pair
// them with; the special ones go to std::atan2 unchanged.
inline const std::vector<double>& SpecialOperands() {
    static const std::vector<double> values = {
        0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(), 1e-310, -1e-310,
        0x1p-401, -0x1p-401, 0x1p401, -0x1p401, 1e300, -1e300, -1e-300, std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::min()};
    return values;
}
inline const std::vector<double>& RegularOperands() {
    static const std::vector<double> values = {1.0, -1.0, 2.5, -3.75, 1e-20, -1e20, 0x1p-400, -0x1p400};
    return values;
}

}  // namespace korvanel::testing
