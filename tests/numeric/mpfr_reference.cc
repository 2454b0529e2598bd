/*
 * Computes pow and log10 in MPFR at a double's 53 bits; rounded() then finishes each result as a
 * double. That only holds on a thread whose exponent range use_double_range() has already set.
 */
#include "numeric/mpfr_reference.h"

#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace korvel::reference {

void use_double_range() {
  // A double's significand read as 0.1xxx: the least subnormal is 0.1 * 2^-1073, the largest
  // finite number below 1 * 2^1024.
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
}

namespace {

struct Number {
  Number() { mpfr_init2(v, 53); }
  ~Number() { mpfr_clear(v); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  mpfr_t v;
};

double rounded(Number& r, int inexact) {
  // The inexact value tells which side of the exact result r.v lies on, so this second rounding,
  // to a subnormal's fewer bits, cannot break a false tie wrongly.
  inexact = mpfr_subnormalize(r.v, inexact, MPFR_RNDN);
  (void)inexact;
  return mpfr_get_d(r.v, MPFR_RNDN);
}

}  // namespace

double pow(double x, double y) {
  Number r, a, b;
  mpfr_set_d(a.v, x, MPFR_RNDN);
  mpfr_set_d(b.v, y, MPFR_RNDN);
  return rounded(r, mpfr_pow(r.v, a.v, b.v, MPFR_RNDN));
}

double log10(double x) {
  Number r, a;
  mpfr_set_d(a.v, x, MPFR_RNDN);
  return rounded(r, mpfr_log10(r.v, a.v, MPFR_RNDN));
}

bool same_double(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  // Unlike ==, the bits tell 0.0 from -0.0.
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace korvel::reference
