#include "analysis/fill_gaps.h"

namespace korvel {

namespace {

constexpr int kMaxPasses = 10000;

void interpolate(Series& F, int32_t a, int32_t b) {
  const double Fa = F(a);
  const double Fb = F(b);
  const double da = static_cast<double>(a);
  const double db = static_cast<double>(b);
  for (int32_t m = a; m <= b; ++m) {
    F(m) = ((static_cast<double>(m) - da) / (db - da)) * (Fb - Fa) + Fa;
  }
}

}  // namespace

void fill_gaps(Series& F, int32_t i_ti, int32_t i_tf) {
  // Each pass looks for the leftmost run from the start of the window. After a run a..b has been
  // filled, nothing before a has changed and F(a) is still nonzero, so the next pass would find
  // no run before a + 1: it starts there, which keeps the whole filling linear in the window.
  int32_t from = i_ti + 1;
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    int32_t j = from;
    while (j <= i_tf && !(F(j) == 0 && F(j - 1) != 0)) ++j;
    if (j > i_tf) return;  // no run
    const int32_t a = j - 1;
    while (j <= i_tf && F(j) == 0) ++j;
    if (j > i_tf) return;  // the zeros reach i_tf
    interpolate(F, a, j);
    from = a + 1;
  }
}

}  // namespace korvel
