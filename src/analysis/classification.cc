/*
 * Finds the motor class of a total impulse by walking a table of adjoining bands, and rounds
 * figures for designations. The other class functions here all go through class_band.
 */
#include "analysis/classification.h"

#include <cmath>

#include "text/layout.h"

namespace korvel {

namespace {

// Rows must stay in ascending order, because each lower bound is taken from the row before.
struct Band {
  const char* classe;  // four characters
  double upper;        // N.s, included; the lower bound is the upper bound of the band before
};

// clang-format off
constexpr Band kBands[] = {
    {"1/8A", 0.3125}, {"1/4A", 0.625}, {"1/2A", 1.25},
    {"A   ", 2.5},     {"B   ", 5},     {"C   ", 10},     {"D   ", 20},      {"E   ", 40},
    {"F   ", 80},      {"G   ", 160},   {"H   ", 320},    {"I   ", 640},     {"J   ", 1280},
    {"K   ", 2560},    {"L   ", 5120},  {"M   ", 10240},  {"N   ", 20480},
    {"O   ", 40960},   {"P   ", 81920}, {"Q   ", 163840}, {"R   ", 327680},  {"S   ", 655360},
    {"T   ", 1310720}, {"U   ", 2621440}, {"V   ", 5242880}, {"W   ", 10485760},
    {"X   ", 20971520}, {"Y   ", 41943040}, {"Z   ", 83886080},
};
// clang-format on

}  // namespace

// An impulse of 320 ends in H, 320.1 in I. Zero, negative and NaN values fail every row and reach
// the final return.
ClassBand class_band(double It) {
  double lower = 0;
  for (const Band& band : kBands) {
    if (lower < It && It <= band.upper) return {band.classe, lower, band.upper};
    lower = band.upper;
  }
  return {"-   ", NAN, NAN};
}

std::string motor_class(double It) { return class_band(It).classe; }

std::optional<int32_t> designation_number(double Fmed) {
  // The range is tested before the cast, which is undefined for values that do not fit; NaN fails
  // the test too.
  const double n = std::trunc(Fmed >= 0 ? Fmed + 0.5 : Fmed - 0.5);
  if (!(n >= -2147483648.0 && n <= 2147483647.0)) return std::nullopt;
  return static_cast<int32_t>(n);
}

// Uses the burn window's impulse, so integrate_impulse must have run.
void classify_motor(Run& run, Output& log) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a determina\xE7\xE3" "o da classe do motor");
  // clang-format on
  run.cls.classe = motor_class(run.imp.It);
}

}  // namespace korvel
