/*
 * Compares cr_pow and cr_log10 bit for bit with the correctly rounded result. Special values come
 * from tables written by hand; for hard cases and random sweeps the expected double comes from the
 * MPFR reference, whose range the CrFunctions fixture sets first. Differences are printed through
 * hex, so each can be reproduced exactly. The last two tests go through builds() to call each fast
 * path directly, the second of them also in flush-to-zero mode. All generators have fixed seeds,
 * so a mismatch comes back on the next run.
 */
#include "numeric/correctly_rounded.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/fp_mode.h"
#include "numeric/mpfr_reference.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace korvel {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// %a writes the exact value, so two doubles that differ in the last bit also differ in print, and
// the text can be pasted back as a literal. The longest form, such as -0x1.fffffffffffffp+1023,
// takes 24 characters and fits the buffer.
std::string hex(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

void expect_same(double want, double got) {
  EXPECT_TRUE(reference::same_double(want, got)) << "want " << hex(want) << ", got " << hex(got);
}

// SetUp runs before each TEST_F, so a test that asks the reference for pow or log10 must use this
// fixture. The special-value tests take their expected results from constants and are plain TESTs.
class CrFunctions : public ::testing::Test {
 protected:
  void SetUp() override { reference::use_double_range(); }
};

// The special values of C's pow (C17 F.10.4.4), the signs of zeros and infinities included.
TEST(CrPow, SpecialValues) {
  // The sign of a negative base survives only an odd integer y: pow(-2, 1025) is -inf, while 2^53
  // + 2 is even and pow(-0.5, 2^53 + 2) is +0. With y = 2^-70 the true power of 7 exceeds 1 by
  // about 1.6e-21, far less than half the gap of 2^-52 above 1, so it rounds to 1.
  struct Case {
    double x, y, want;
  };
  // clang-format off
  const Case cases[] = {
      {nan, 0.0, 1}, {nan, -0.0, 1}, {inf, 0.0, 1}, {-3, -0.0, 1},
      {1, nan, 1}, {1, inf, 1}, {1, -inf, 1},
      {nan, 1, nan}, {2, nan, nan}, {-1, nan, nan},
      {-1, inf, 1}, {-1, -inf, 1},
      {0.5, inf, 0}, {0.5, -inf, inf}, {2, inf, inf}, {2, -inf, 0}, {-2, inf, inf}, {-0.5, inf, 0},
      {0.0, -3, inf}, {-0.0, -3, -inf}, {0.0, -2, inf}, {-0.0, -2, inf}, {-0.0, -0.5, inf},
      {0.0, 3, 0.0}, {-0.0, 3, -0.0}, {-0.0, 2, 0.0}, {-0.0, 0.5, 0.0}, {-0.0, inf, 0.0},
      {-0.0, -inf, inf},
      {inf, -1, 0.0}, {inf, 0.5, inf}, {-inf, -3, -0.0}, {-inf, -2, 0.0}, {-inf, 3, -inf},
      {-inf, 2, inf}, {-inf, 0.5, inf},
      {-2, 0.5, nan}, {-8, 1.0 / 3, nan}, {-2, 3, -8}, {-2, -3, -0.125}, {-2, 2, 4},
      {-1, 1e300, 1}, {-1, 3, -1}, {-3, 0x1p53, inf}, {-0.5, 0x1p53 + 2, 0},
      {2, 1024, inf}, {-2, 1025, -inf}, {0.5, 1075, 0}, {-0.5, 1075, -0.0},
      {0x1p-1074, 1, 0x1p-1074}, {0x1p-1074, 0.5, 0x1p-537}, {0x1.8p-1020, -1, 0x1.5555555555555p+1019}, {0x1.8p-1070, -1, inf},
      {7, 0x1p-70, 1}, {7, -0x1p-70, 1}, {0x1p-1074, 0x1p-70, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("pow(" + hex(c.x) + ", " + hex(c.y) + ")");
    expect_same(c.want, cr_pow(c.x, c.y));
  }
}

// The special values of C's log10 (C17 F.10.3.8), exact powers of ten, the subnormals.
TEST(CrLog10, SpecialValuesAndExactPowers) {
  // 1e22 is the largest power of ten that a double holds exactly, since 5^22 is below 2^53 and
  // 5^23 is not. That is why 1e23 stands among the hard cases, where MPFR gives the expected
  // value.
  struct Case {
    double x, want;
  };
  // clang-format off
  const Case cases[] = {
      {0.0, -inf}, {-0.0, -inf}, {-1, nan}, {-inf, nan}, {-0x1p-1074, nan}, {inf, inf}, {nan, nan},
      {1, 0.0}, {10, 1}, {100, 2}, {1e15, 15}, {1e22, 22},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("log10(" + hex(c.x) + ")");
    expect_same(c.want, cr_log10(c.x));
  }
}

// Cases that test the rounding: exact results and results exactly half-way between two doubles
// (which no precision decides, so they are found first), results a hair beside a half-way point
// (from searches that sent them past both double-double tries), bases next to 1, huge and tiny
// results, the edges of overflow and underflow, subnormal results.
struct PowCase {
  // The table is used twice, through cr_pow and through each build of the fast path, so a new
  // entry tests them all. what goes into the failure trace.
  double x, y;
  const char* what;
};
// clang-format off
const PowCase kPowHardCases[] = {
    {4, 0.5, "exact: 2"},
    {3, 34, "3^34 is odd with 54 bits: half-way, ties to even give 16677181699666568"},
    {9, 17, "3^34 again"},
    {81, 8.5, "3^34 with a fractional exponent"},
    {1853020188851841.0, 1.0625, "(3^32)^(17/16) = 3^34"},
    {0x1.a553f8878fa04p+50, 1.0625, "c^16 with a 54-bit c^17"},
    {5, 23, "5^23 is odd with 54 bits: half-way"},
    {7, 19, "7^19, 54 bits: half-way"},
    {11, 15, "11^15, 52 bits: exact"},
    {25, -0.5, "exact: 0.2 is not, rounded"},
    {2, -1074, "the least subnormal"},
    {2, -1075, "2^-1075 is half-way to zero: even gives 0"},
    {2, -1074.5, "between 2^-1075 and 2^-1074"},
    {0x1p-537, 2, "2^-1074"},
    {0x1.8p-538, 2, "subnormal, half-way"},
    {0x1.8p-1060, 1.01, "subnormal result"},
    {10, -323, "subnormal"},
    {10, -324, "below half the least subnormal"},
    {0x1.fffffffffffffp1023, 1, "the largest double"},
    {0x1.fffffffffffffp1023, 1.0000000001, "overflow"},
    {2, 1023.99999999, "just below 2^1024"},
    {10, 308, "huge"},
    {10, 309, "overflow"},
    {0.5, 1074.5, "tiny"},
    {1.0000000000000002, 1e16, "base next to 1"},
    {0.9999999999999999, 1e16, "base next to 1, below it"},
    {1.0000000000000002, 3e18, "base next to 1, overflow"},
    {0x1.0000000000001p0, 0x1p60, "base next to 1, huge exponent"},
    {0x1.fffffffffffffp-1, 0x1p62, "base next to 1, underflow"},
    {3, 0x1p-40, "exponent next to 0"},
    {1e-300, 1e-300, "both tiny"},
    {1e300, -1.5, "tiny result"},
    {0x1.6109359efd57p+1, 0x1.012128d3a7c4ep+4, "beside a half-way point"},
    {0x1.971bed76ed24ep+2, 0x1.b2ba8c871eb1ap+4, "beside a half-way point"},
    {0x1.ff6c1c43f6ceap+2, -0x1.20ced1cb21033p+4, "beside a half-way point"},
    {0x1.1050cb2946fcap+3, 0x1.14848f93e5168p+5, "beside a half-way point"},
    {0x1.427ff3b6d44adp+2, -0x1.f34587fc8f40cp+4, "beside a half-way point"},
    {0x1.a59f2ecc816b8p+2, 0x1.e832946ee26cp+4, "beside a half-way point"},
    {0x1.36df53808290dp+3, 0x1.9bf20fe0d8da6p+4, "beside a half-way point"},
    {0x1.ff79474f37fabp+1, -0x1.0e57892848aa9p+5, "beside a half-way point"},
    {0x1.a355830d54ce2p+2, 0x1.04c7759f0753dp+4, "beside a half-way point"},
    {0x1.37ba7e9c134dep+2, 0x1.8bf121cb6d672p+4, "beside a half-way point"},
    {0x1.937c2f7668486p-1, 0x1.28622a65cb53ap+4, "beside a half-way point"},
    {0x1.1567712d50c7dp+3, 0x1.a351a9b4499c5p+4, "beside a half-way point"},
    {0x1.e207cc0aa4f37p+2, 0x1.baf71708cf987p+4, "beside a half-way point"},
};
// clang-format on

TEST_F(CrFunctions, PowHardCases) {
  for (const PowCase& c : kPowHardCases) {
    SCOPED_TRACE("pow(" + hex(c.x) + ", " + hex(c.y) + "): " + c.what);
    expect_same(reference::pow(c.x, c.y), cr_pow(c.x, c.y));
  }
  // These two do not rest on the reference. 3^34 is 16677181699666569, between 2^53 and 2^54,
  // where doubles are 2 apart, so it lies midway between ...568 and ...570. Halved, those are
  // 8338590849833284 and 8338590849833285, and the tie goes to the even one.
  expect_same(16677181699666568.0, cr_pow(3, 34));  // by hand: the even neighbour
  expect_same(0, cr_pow(2, -1075));
}

// clang-format off
const double kLog10HardCases[] = {
    0x1.c419f6p+23, 0x1.0955cb8p+25, 0x1.12b91b8p+25, 0x1.2374d7p+26, 0x1.68b2ab4p+26,
    0x1.2256acap+27, 0x1.33e020cp+27, 0x1.0c05f5f234a1ep+10,  // beside a half-way point
    0x1.0000000000001p0, 0x1.fffffffffffffp-1, 0x1.0000000000003p0,  // next to 1
    1e23, 1e-5, 2, 0x1p-1022, 0x1p-1074, 0x1.fffffffffffffp1023, 0x1.8p-1070,
};
// clang-format on

TEST_F(CrFunctions, Log10HardCases) {
  // The arguments next to 1 ask for small relative error: log10(1 + 2^-52) is about 9.6e-17, so an
  // absolute error that is harmless elsewhere would ruin all its digits.
  for (const double x : kLog10HardCases) {
    SCOPED_TRACE("log10(" + hex(x) + ")");
    expect_same(reference::log10(x), cr_log10(x));
  }
}

// Random arguments against MPFR; each sweep counts the mismatches and shows the first few.
struct Mismatches {
  int64_t count = 0;
  // Counts each mismatch but prints only the first five, so a broken function does not flood the
  // log; the sweep's final check on count then shows the total.
  void check(double want, double got, const std::string& call) {
    if (reference::same_double(want, got)) return;
    if (++count <= 5) ADD_FAILURE() << call << ": want " << hex(want) << ", got " << hex(got);
  }
};

double random_double(std::mt19937_64& g) {  // any positive finite double, uniform in its bits
  // The shift clears the sign bit, and the loop draws again for patterns from 0x7FF0000000000000
  // up, which are infinity and the NaNs: about one draw in 2048. Uniform bits make each exponent
  // equally likely, so about 98 of the 200000 arguments of the whole-range sweep are subnormal. A
  // uniform real distribution would hardly ever give one.
  uint64_t b = g() >> 1;
  while (b >= 0x7FF0000000000000) b = g() >> 1;
  return std::bit_cast<double>(b);
}

constexpr int kSweep = 400000;

TEST_F(CrFunctions, PowSweepOverTheNozzleRange) {
  std::mt19937_64 g(1);
  std::uniform_real_distribution<double> X(0.5, 10.5), Y(5, 35), Ys(-35, 35);
  Mismatches m;
  for (int i = 0; i < kSweep; ++i) {
    // x and y are drawn in statements of their own, because the order in which call arguments are
    // evaluated is not fixed and the pairs could otherwise depend on the compiler.
    const double x = X(g);
    const double y = (i % 2 == 0) ? Y(g) : Ys(g);
    m.check(reference::pow(x, y), cr_pow(x, y), "pow(" + hex(x) + ", " + hex(y) + ")");
  }
  EXPECT_EQ(0, m.count);
}

TEST_F(CrFunctions, PowSweepOverGammaExponents) {
  std::mt19937_64 g(2);
  std::uniform_real_distribution<double> X(0.5, 10.5), G(1.1, 1.7);
  Mismatches m;
  for (int i = 0; i < kSweep; ++i) {
    const double x = X(g);
    const double Gamma = G(g);
    // For Gamma = 1.4 these are about 0.714, 0.286, -3.5 and 3. Gamma starts at 1.1, which keeps
    // the divisors Gamma - 1 and 1 - Gamma away from zero. Taking i % 4 gives each form 100000
    // calls.
    const double exponents[] = {1 / Gamma, (Gamma - 1) / Gamma, Gamma / (1 - Gamma),
                                (Gamma + 1) / (2 * (Gamma - 1))};
    const double y = exponents[i % 4];
    m.check(reference::pow(x, y), cr_pow(x, y), "pow(" + hex(x) + ", " + hex(y) + ")");
  }
  EXPECT_EQ(0, m.count);
}

TEST_F(CrFunctions, Log10SweepOverPressures) {
  std::mt19937_64 g(3);
  std::uniform_real_distribution<double> lnP(std::log(1e3), std::log(1e8)), P(1e3, 1e8);
  Mismatches m;
  for (int i = 0; i < kSweep; ++i) {
    // The even turns spread x evenly over the decades from 1e3 to 1e8. The odd turns draw it
    // uniformly, which puts about 90% of them above 1e7.
    const double x = (i % 2 == 0) ? std::exp(lnP(g)) : P(g);
    m.check(reference::log10(x), cr_log10(x), "log10(" + hex(x) + ")");
  }
  EXPECT_EQ(0, m.count);
}

TEST_F(CrFunctions, SweepOverTheWholeRange) {
  std::mt19937_64 g(4);
  std::uniform_real_distribution<double> s(-1, 1);
  std::uniform_int_distribution<int> e(-70, 12);
  Mismatches m;
  for (int i = 0; i < kSweep / 2; ++i) {
    const double x = random_double(g);
    // Scaling by a random power of two spreads the size of y from tiny values, where the power is
    // close to 1, up to 4096, where most bases overflow or underflow.
    const double y = std::ldexp(s(g), e(g));
    m.check(reference::pow(x, y), cr_pow(x, y), "pow(" + hex(x) + ", " + hex(y) + ")");
    m.check(reference::log10(x), cr_log10(x), "log10(" + hex(x) + ")");
  }
  EXPECT_EQ(0, m.count);
}

// The fast path is built twice, with fused multiply-add for processors that have it and without;
// each must give MPFR's bits on the hard cases and on random arguments of the model's ranges and
// of the whole range, whichever the processor running the tests would choose.
struct Build {
  const char* name;
  double (*pow)(double, double);
  double (*log10)(double);
};

// The plain build must stay first, as the flush-to-zero test takes builds()[0] for its baseline.
// The fused one is added only where the processor has the instructions; calling it elsewhere would
// stop the program.
std::vector<Build> builds() {
  std::vector<Build> b = {{"plain", cr_paths::pow_plain, cr_paths::log10_plain}};
  if (cr_paths::fused_available()) {
    b.push_back({"fused", cr_paths::pow_fused, cr_paths::log10_fused});
  }
  return b;
}

TEST_F(CrFunctions, PlainAndFusedBuildsBothGiveMpfrBits) {
  for (const Build& b : builds()) {
    SCOPED_TRACE(b.name);
    for (const PowCase& c : kPowHardCases) {
      SCOPED_TRACE("pow(" + hex(c.x) + ", " + hex(c.y) + "): " + c.what);
      expect_same(reference::pow(c.x, c.y), b.pow(c.x, c.y));
    }
    for (const double x : kLog10HardCases) {
      SCOPED_TRACE("log10(" + hex(x) + ")");
      expect_same(reference::log10(x), b.log10(x));
    }
    // Created inside the loop over the builds, so each build gets the same arguments and their
    // mismatches can be compared. Each build makes 100000 rounds of four calls, two in the model's
    // ranges and two over the whole range.
    std::mt19937_64 g(6);
    std::uniform_real_distribution<double> X(0.5, 10.5), Y(-35, 35), G(1.1, 1.7), s(-1, 1);
    std::uniform_real_distribution<double> lnP(std::log(1e3), std::log(1e8));
    std::uniform_int_distribution<int> e(-70, 12);
    Mismatches m;
    for (int i = 0; i < kSweep / 4; ++i) {
      const double x = X(g);
      const double Gamma = G(g);
      const double y = (i % 2 == 0) ? Y(g) : (Gamma - 1) / Gamma;
      m.check(reference::pow(x, y), b.pow(x, y), "pow(" + hex(x) + ", " + hex(y) + ")");
      const double P = std::exp(lnP(g));
      m.check(reference::log10(P), b.log10(P), "log10(" + hex(P) + ")");
      const double xa = random_double(g);
      const double ya = std::ldexp(s(g), e(g));
      m.check(reference::pow(xa, ya), b.pow(xa, ya), "pow(" + hex(xa) + ", " + hex(ya) + ")");
      m.check(reference::log10(xa), b.log10(xa), "log10(" + hex(xa) + ")");
    }
    EXPECT_EQ(0, m.count);
  }
}

// The same bits with flush-to-zero and denormals-are-zero as without, in each build of the fast
// path: subnormal arguments and results, and a sample of ordinary ones.
TEST_F(CrFunctions, SameBitsWithFlushToZero) {
  // The last checks of this test refer to xs[1] and ys[5] by position, so new values belong at the
  // end of these lists.
  std::vector<double> xs = {0x1p-1074, 0x1.8p-1070, 0x1.fffffffffffffp-1023, 0x1p-1022,
                            2,         10,          0x1.0000000000001p0};
  std::vector<double> ys = {1, 0.5, 2, -1, 1.01, 0.999, -0.5, 1074.5, -1074, 0x1p-66, 3};
  std::mt19937_64 g(5);
  std::uniform_real_distribution<double> X(0.5, 10.5), Y(-35, 35);
  for (int i = 0; i < 200; ++i) {
    xs.push_back(X(g));
    ys.push_back(Y(g));
  }
  // Lays the results out in rows, one per x: first log10(x), then pow(x, y) for each y. With 11 +
  // 200 exponents a row has 212 values, so pow(xs[1], ys[5]) is at 212 + 1 + 5 = 218.
  const auto results = [&](const Build& b) {
    std::vector<double> r;
    for (const double x : xs) {
      r.push_back(b.log10(x));
      for (const double y : ys) r.push_back(b.pow(x, y));
    }
    return r;
  };
  // Taken before the mode changes, so the baseline comes from ordinary arithmetic.
  const std::vector<double> plain = results(builds()[0]);
#if defined(__x86_64__) || defined(_M_X64)
  // The flush bits belong to the thread's control register and would stay set for later tests, so
  // the old value is kept.
  const unsigned saved = _mm_getcsr();
#endif
  set_flush_to_zero();
  std::vector<std::vector<double>> flushed;
  for (const Build& b : builds()) flushed.push_back(results(b));
#if defined(__x86_64__) || defined(_M_X64)
  // Restored before anything is compared: under denormals-are-zero a subnormal compares equal to
  // zero, which could hide a lost result, and the reference is called again below.
  _mm_setcsr(saved);
#endif
  for (size_t k = 0; k < flushed.size(); ++k) {
    SCOPED_TRACE(builds()[k].name);
    ASSERT_EQ(plain.size(), flushed[k].size());
    for (size_t i = 0; i < plain.size(); ++i) {
      SCOPED_TRACE(i);
      // The baseline is the plain build, so for the fused one this checks two things at once: that
      // flushing changes nothing and that both builds agree.
      expect_same(plain[i], flushed[k][i]);
    }
  }
  // pow(0x1.8p-1070, 0.999) is subnormal; without flushing it is MPFR's.
  expect_same(reference::pow(xs[1], ys[5]), plain[(1 + ys.size()) + 1 + 5]);
  // Makes sure that the value checked really is below the least normal double: its binary exponent
  // is about -1069.4 * 0.999 = -1068.3, under -1022 but still above -1074.
  EXPECT_LT(plain[(1 + ys.size()) + 1 + 5], 0x1p-1022);
}

}  // namespace
}  // namespace korvel
