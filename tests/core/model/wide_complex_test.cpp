/*
 * Runs the four-lane complex operations and their scalar counterparts on the same operands and
 * compares the results lane by lane. ForAllLaneTuples forms every tuple from the 14 values of
 * Operands, packs four tuples at a time into Wide arguments and hands them to a test's lambda. The
 * lambda computes the wide result once and the scalar result for each lane, and ExpectLanes
 * compares the two. The constant operand list is the only state the tests share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "atan2_inputs.h"
#include "core/model/wide_complex.h"

// Every four-lane helper against its scalar counterpart, bit for bit, over
// operands that take each branch and each special case: signed zeros,
// infinities, NaNs, tiny and huge values. Magnitudes alone would hide a wrong
// sign of zero; these compare both parts of every result.
namespace korvanel {
namespace {

using testing::SameBits;

const std::vector<double>& Operands() {
    static const std::vector<double> v = {0.0,    -0.0,    1.0,     -1.0, 0.5,  -2.5,  3.0,
                                          1e-300, -1e300,  5e-324,  7e15, std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN()};
    return v;
}

// All tuples of `arity` operands, four at a time as lanes.
template <typename Check>
void ForAllLaneTuples(int arity, Check check) {
    const auto& ops = Operands();
    std::vector<std::size_t> index(static_cast<std::size_t>(arity), 0);
    // lanes[a] holds operand a of the buffered tuples one after another, so four neighbouring
    // entries load as one Wide.
    std::vector<std::vector<double>> lanes(static_cast<std::size_t>(arity));
    auto flush = [&] {
        // A short last group is filled up to four lanes by repeating the first tuple, which is a
        // valid case of its own. 14 operands at arity 2 give 196 tuples and need no filling; 15
        // would give 225 and need 3.
        while (lanes[0].size() % 4 != 0) {
            for (auto& l : lanes) l.push_back(l.front());
        }
        for (std::size_t i = 0; i < lanes[0].size(); i += 4) {
            std::vector<Wide> args;
            for (auto& l : lanes) args.push_back(LoadWide(&l[i]));
            check(args);
        }
        for (auto& l : lanes) l.clear();
    };
    while (true) {
        for (std::size_t a = 0; a < index.size(); ++a) lanes[a].push_back(ops[index[a]]);
        if (lanes[0].size() == 400) flush();
        // Counts up like an odometer with index[0] fastest: a digit that reaches ops.size() goes
        // back to 0 and carries. At arity 2, {13, 0} becomes {0, 1}, while {13, 13} carries out of
        // the last digit, which leaves a at 2 and ends the loop.
        std::size_t a = 0;
        while (a < index.size() && ++index[a] == ops.size()) index[a++] = 0;
        if (a == index.size()) break;
    }
    flush();
}

// Goes through SameBits because == takes 0.0 and -0.0 as equal and a NaN as unequal to itself.
void ExpectLanes(const WideComplex& got, int lane, Complex want) {
    EXPECT_TRUE(SameBits(got.re[lane], want.re)) << got.re[lane] << " vs " << want.re;
    EXPECT_TRUE(SameBits(got.im[lane], want.im)) << got.im[lane] << " vs " << want.im;
}

TEST(WideComplexTest, SmithDivisionMatchesScalar) {
    ForAllLaneTuples(4, [](const std::vector<Wide>& a) {
        const WideComplex q = WideComplex{a[0], a[1]} / WideComplex{a[2], a[3]};
        for (int lane = 0; lane < 4; ++lane) {
            ExpectLanes(q, lane, Complex{a[0][lane], a[1][lane]} / Complex{a[2][lane], a[3][lane]});
        }
    });
}

TEST(WideComplexTest, ParallelCombinationsMatchScalar) {
    ForAllLaneTuples(4, [](const std::vector<Wide>& a) {
        const WideComplex p = Parallel(WideComplex{a[0], a[1]}, WideComplex{a[2], a[3]});
        for (int lane = 0; lane < 4; ++lane) {
            ExpectLanes(p, lane, Parallel(Complex{a[0][lane], a[1][lane]}, Complex{a[2][lane], a[3][lane]}));
        }
    });
    ForAllLaneTuples(3, [](const std::vector<Wide>& a) {
        const WideComplex p = ParallelR(WideComplex{a[0], a[1]}, a[2]);
        for (int lane = 0; lane < 4; ++lane) {
            ExpectLanes(p, lane, ParallelR(Complex{a[0][lane], a[1][lane]}, a[2][lane]));
        }
    });
}

TEST(WideComplexTest, ArithmeticMatchesScalar) {
    ForAllLaneTuples(4, [](const std::vector<Wide>& a) {
        const WideComplex x{a[0], a[1]}, y{a[2], a[3]};
        const WideComplex sum = x + y, product = x * y;
        for (int lane = 0; lane < 4; ++lane) {
            const Complex xs{a[0][lane], a[1][lane]}, ys{a[2][lane], a[3][lane]};
            ExpectLanes(sum, lane, xs + ys);
            ExpectLanes(product, lane, xs * ys);
        }
    });
    ForAllLaneTuples(3, [](const std::vector<Wide>& a) {
        const WideComplex z{a[0], a[1]};
        // The real operand is not widened to a complex one with imaginary part 0.0, since that
        // could change a result: -0.0 + 0.0 is 0.0.
        const WideComplex real_by_complex = a[2] / z, by_real = z / a[2], scaled = a[2] * z, shifted = a[2] + z;
        const Wide magnitude = Magnitude(z);
        for (int lane = 0; lane < 4; ++lane) {
            const Complex zs{a[0][lane], a[1][lane]};
            const double r = a[2][lane];
            ExpectLanes(real_by_complex, lane, r / zs);
            ExpectLanes(by_real, lane, zs / r);
            ExpectLanes(scaled, lane, r * zs);
            ExpectLanes(shifted, lane, r + zs);
            EXPECT_TRUE(SameBits(magnitude[lane], korvanel::Magnitude(zs)));
        }
    });
}

// The element impedances and z / (j w) at a frequency: the zero tests of
// ImpedanceC see -0 and NaN as the scalar code does.
TEST(WideComplexTest, ImpedancesMatchScalar) {
    ForAllLaneTuples(2, [](const std::vector<Wide>& a) {
        const Wide value = a[0], f = a[1];
        // The wide helpers take the angular frequency ready-made while the scalar ones take f, so
        // this also checks AngularFrequency against the scalar conversion.
        const Wide w = AngularFrequency(f);
        const WideComplex zl = ImpedanceL(value, w), zc = ImpedanceC(value, f, w);
        for (int lane = 0; lane < 4; ++lane) {
            ExpectLanes(zl, lane, korvanel::ImpedanceL(value[lane], f[lane]));
            ExpectLanes(zc, lane, korvanel::ImpedanceC(value[lane], f[lane]));
        }
    });
    ForAllLaneTuples(3, [](const std::vector<Wide>& a) {
        const WideComplex q = DivJOmega(WideComplex{a[0], a[1]}, AngularFrequency(a[2]));
        for (int lane = 0; lane < 4; ++lane) {
            // Skips both 0.0 and -0.0, which compare equal; a NaN does not equal 0.0, so NaN
            // frequencies are still compared.
            if (a[2][lane] == 0.0) continue;  // the scalar helper writes nothing there
            Complex want{};
            korvanel::DivJOmega({a[0][lane], a[1][lane]}, a[2][lane], want);
            ExpectLanes(q, lane, want);
        }
    });
}

}  // namespace
}  // namespace korvanel
