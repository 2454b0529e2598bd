#pragma once
// The burn-rate law of the propellant from one firing with its measured chamber pressure and its
// BATES grain, by two methods:
// - c*: c* = At IP / M with IP the integral of P dt over the burn (absolute P; the burn runs
//   from the sample before the first rise of P above pa + 5 % of (Pmax - pa) to the sample after
//   its last fall below it), At = pi Dg^2/4 and M the case's propellant mass. At each sample of
//   the burn the web grows by ds = At P dt / (rho c* Ab(s)), with Ab the burning area at the web
//   s reached before the sample, and r = ds/dt. The steady samples, P above Pmax/2 and s between
//   5 % and 95 % of the web, are fitted; the summed ds over the web is the closure (100 % when M
//   is the grain's mass).
// - average: the web burnt in t_web, from the first rise of P above Pmax/2 to its last fall below
//   it (each crossing interpolated between the two samples around it), gives rmed = web / t_web
//   at Pmed, the time mean of P between the crossings; a law needs several firings.
// The phases run in this order from reduce_firing; each takes what the one before gave.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "burnrate/law_fit.h"
#include "core/run.h"
#include "input/grain_file.h"

namespace korvel {

// read_firing: one firing as it is read from its folder.
struct FiringRecord {
  Inputs in;              // the case (M, Dg, pa, w, propellant, caso, titulo, original)
  Grain grain;            // ./entrada/korvel_grao.txt
  double dt = 0;          // sample interval 1/w [s]
  std::vector<double> P;  // measured chamber pressure, absolute, of sample k at t = k dt [Pa]
};

// burn_trace.
struct BurnTrace {
  double Pmax = 0;     // largest P [Pa]
  std::size_t i0 = 0;  // first sample of the burn
  std::size_t i1 = 0;  // last sample of the burn
  double IP = 0;       // integral of P dt over the burn, a rectangle per sample [Pa.s]
};

// One sample of the burn in the c* method.
struct Step {
  double t = 0;         // time on the record's scale [s]
  double P = 0;         // measured pressure [Pa]
  double s = 0;         // web burnt before the sample [m]
  double Ab = 0;        // burning area at s (at the web once s passes it) [m2]
  double Kn = 0;        // Ab / At
  double r = 0;         // burn rate ds/dt [m/s]
  bool steady = false;  // P > Pmax/2 and s within 5 % .. 95 % of the web: in the fit
};

// cstar_method.
struct CstarMethod {
  double At = 0;                           // throat area pi Dg^2/4 [m2]
  double cstar = 0;                        // At IP / M [m/s]
  double web = 0;                          // grain_web [m]
  double closure = 0;                      // summed ds over the web [%]
  std::vector<Step> steps;                 // the samples of the burn, in order
  std::vector<double> steady_P, steady_r;  // the steady samples' P [Pa] and r [m/s]
  LawFit fit;                              // of the steady samples
};

// average_method.
struct AverageMethod {
  double t_rise = 0;  // first rise of P above Pmax/2 [s]
  double t_fall = 0;  // last fall below it, or the record's end [s]
  double t_web = 0;   // t_fall - t_rise [s]
  double Pmed = 0;    // time mean of P between the crossings [Pa]
  double rmed = 0;    // web / t_web [m/s]
};

// The properties of the products that korvel models (the case's propellant set), averaged
// over the steady samples, for a motor design tool.
struct Products {
  double T0 = 0;     // chamber temperature [K]
  double R = 0;      // gas constant [J/(kg.K)]
  double Gamma = 0;  // ratio of specific heats
  double m = 0;      // molar mass 8314.462618 / R [g/mol]
};

struct FiringResult {
  FiringRecord firing;
  BurnTrace trace;
  CstarMethod cstar;
  AverageMethod average;
  Products products;
};

// Fewer steady samples than this stop the reduction.
inline constexpr int32_t kMinSteadyPoints = 20;
// A closure further than this from 100 % gets a warning [%].
inline constexpr double kClosureTolerance = 20;

// The case, the grain and the pressure channel of the working folder. Throws FileError (a
// faulty input, no grain file, a record without the pressure on every line) or CaseError.
FiringRecord read_firing();

// Burning area of the grain at web s [m2]:
// N [pi (d0 + 2s) (L0 - (2 - E) s) + (2 - E) pi/4 (D^2 - (d0 + 2s)^2)]; of segments that differ,
// the sum of each one's term over those whose own web s has not passed.
double burning_area(const Grain& g, double s);

// Throws CaseError when the pressure never rises above pa.
BurnTrace burn_trace(const FiringRecord& f);
// Throws CaseError with fewer than kMinSteadyPoints steady samples or a steady sample at or
// below pa.
CstarMethod cstar_method(const FiringRecord& f, const BurnTrace& b);
AverageMethod average_method(const FiringRecord& f, const BurnTrace& b, double web);
// The means over the pressures of the correlations of the propellant set.
Products mean_products(int32_t propellant, const std::vector<double>& P);
// The products of several sets of pressures, each with its propellant set, as one.
Products pooled_products(const std::vector<const FiringResult*>& firings);

// Every phase above, in order, in the working folder.
FiringResult reduce_firing();

// Several firings: the c* method on their steady samples pooled, in the firings' order, and the
// average method, one point (Pmed, rmed) per firing.
// The average method needs firings whose mean pressures differ: when the largest Pmed is less
// than kLeastPmedSpread above the smallest (repeats on one throat), it gives no law.
inline constexpr double kLeastPmedSpread = 0.10;
struct CombinedLaw {
  LawFit pooled;                      // c* method
  LawFit average;                     // average method
  bool average_found = false;         // the firings' Pmed spread enough for the average method
  double Pmed_min = 0, Pmed_max = 0;  // [Pa]
  double cstar = 0;                   // mean of the firings' c* [m/s]
  double closure = 0;                 // mean of their closures [%]
  double rho = 0;                     // mean of their densities [kg/m3]
  Products products;                  // pooled_products
};
CombinedLaw combine_firings(const std::vector<const FiringResult*>& firings);

// True when the closure is further than kClosureTolerance from 100 % (or not a number).
bool closure_off(const CstarMethod& c);

}  // namespace korvel
