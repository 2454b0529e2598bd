/*
 * Turns one firing's pressure record and grain into burn-rate data, and joins several firings into
 * one law. reduce_firing runs the phases in a fixed order: the input is read, burn_trace finds the
 * burn and its pressure integral, cstar_method marches the web through it, and average_method and
 * mean_products then use the web and the steady pressures it found. The results travel in structs
 * from phase to phase; the phases share only the working folder's files. Unsuitable input stops
 * the run with an exception. combine_firings works on finished results and reads no files.
 */
#include "burnrate/burn_rate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/constants.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/read_file.h"
#include "input/load_cell.h"
#include "input/pressure_channel.h"
#include "input/read_inputs.h"
#include "model/correlations.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr double kPi = 4 * kQuarterPi;
constexpr double kUniversalGas = 8314.462618;  // J/(kmol.K): a molar mass in g/mol from R
constexpr double kBurnLevel = 0.05;            // of Pmax - pa above pa: the burn
constexpr double kSteadyLevel = 0.5;           // of Pmax: the steady part and t_web
constexpr double kSteadyFirst = 0.05;          // of the web: the steady part
constexpr double kSteadyLast = 0.95;

Grain read_grain() {
  const std::optional<Grain> g = read_grain_file(grain_file_path());
  if (!g) {
    throw FileError(grain_file_path(), 0, FileError::Kind::refused,
                    "falta o arquivo do grao (N, D, d0, L0, rho, E, um valor por linha; korvel "
                    "importar o escreve com --graos, --diametro-grao, --nucleo, --comprimento-grao "
                    "e --densidade)");
  }
  return *g;
}

// Every line must give a pressure: a sample's index is its time (time_of), so a skipped line would
// shift all later samples. An empty record is refused too.
std::vector<double> read_measured_pressure(const Inputs& in) {
  const std::string path = input_path(in.original);
  const std::string bytes = read_file(path);
  const int32_t nc = count_lines(bytes, std::numeric_limits<int32_t>::max());
  std::vector<double> P(static_cast<std::size_t>(nc));
  const int32_t found = scan_third_numbers(bytes, nc, P.data());
  if (nc == 0 || found != nc) {
    throw FileError(
        path, 0, FileError::Kind::refused,
        "sem a pressao medida: o terceiro numero de cada linha (Pa, absoluta) esta em " +
            std::to_string(found) + " de " + std::to_string(nc) + " linhas");
  }
  return P;
}

double time_of(const FiringRecord& f, std::size_t k) { return static_cast<double>(k) * f.dt; }

// The first and the last sample above the level (some sample is above it).
struct Above {
  std::size_t first = 0, last = 0;
};
// Dips between first and last stay inside the range: P = 1, 5, 2, 6, 1 with level 3 gives first =
// 1 and last = 3, although sample 2 is below.
Above above(const std::vector<double>& P, double level) {
  Above a;
  while (a.first + 1 < P.size() && !(P[a.first] > level)) ++a.first;
  for (std::size_t k = a.first; k < P.size(); ++k)
    if (P[k] > level) a.last = k;
  // With no sample above the level, first stops at the last index while last is still 0; this
  // keeps the range from being inverted.
  if (a.last < a.first) a.last = a.first;
  return a;
}

// Sums of the correlations over pressures, for their means.
struct ProductSums {
  double T0 = 0, R = 0, Gamma = 0, count = 0;
  void add(int32_t propellant, double P) {
    const Properties y = product_properties(propellant, Log10P(P));
    T0 += y.T0;
    R += y.R;
    Gamma += y.Gamma;
    count += 1;
  }
  // m follows from the mean R and is not itself averaged: R = 200 gives 8314.46 / 200 = 41.6
  // g/mol. Without a single add the means are 0/0, not a number.
  Products mean() const {
    Products p{T0 / count, R / count, Gamma / count, 0};
    p.m = kUniversalGas / p.R;
    return p;
  }
};

constexpr std::size_t kLeastQuiet = 5;      // samples before the burn that tell its level and noise
constexpr double kFarBelowAmbient = 0.5;    // of pa: a level before ignition below it is a gauge's
constexpr double kLeastRiseOverNoise = 10;  // standard deviations of the noise

// The pressure's change over the record (from its 5th to its 95th percentile) and the noise of
// the channel, 1.4826 times the median difference between neighbours over sqrt(2) (the standard
// deviation of a white noise, whatever the burn does): a change within kLeastRiseOverNoise of it
// is no burn.
void check_rise(const FiringRecord& f) {
  const std::vector<double>& P = f.P;
  if (P.size() < 2 * kLeastQuiet) return;
  std::vector<double> steps(P.size() - 1);
  for (std::size_t k = 0; k + 1 < P.size(); ++k) steps[k] = std::fabs(P[k + 1] - P[k]);
  // Only the median is needed, so a partial ordering is enough. The few large steps of ignition
  // and tail-off hardly move it.
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2),
                   steps.end());
  const double noise = 1.4826 * steps[steps.size() / 2] / std::sqrt(2.0);
  std::vector<double> sorted = P;
  std::sort(sorted.begin(), sorted.end());
  // Percentiles keep isolated spikes from passing as a burn: of 200 samples, indices 190 and 10
  // are compared, so the 9 largest and 10 smallest have no say.
  const double change = sorted[sorted.size() * 95 / 100] - sorted[sorted.size() * 5 / 100];
  // A noise of 2000 Pa asks for a change of at least 20000 Pa. A noise of 0, when over half the
  // neighbours are equal, lets any change through.
  if (change < kLeastRiseOverNoise * noise) {
    throw CaseError("ERRO: " + input_path(f.in.original) + ": a pressao muda no registro so " +
                    plain_number(change, 3) +
                    " Pa (do 5o ao 95o percentil), dentro do ruido do "
                    "canal (desvio padrao " +
                    plain_number(noise, 3) +
                    " Pa): verifique a unidade e o fator da pressao (korvel importar "
                    "--unidade-pressao)");
  }
}

// The pressure is refused before it is reduced when it is not an absolute chamber pressure, in
// this order: a constant, a level before ignition far below pa (a relative pressure read as
// absolute), a negative sample, a change over the record within the noise of the channel
// (check_rise).
void check_pressure(const FiringRecord& f, const BurnTrace& b) {
  // Runs inside burn_trace once Pmax, i0 and i1 are set; IP is still 0 here and must not be used.
  const std::vector<double>& P = f.P;
  const std::string where = "ERRO: " + input_path(f.in.original) + ": ";
  double lowest = P[0];
  std::size_t at = 0;
  // The strict comparison keeps the first of equal minima, so the message for a negative sample
  // names the first line that holds it.
  for (std::size_t k = 0; k < P.size(); ++k)
    if (P[k] < lowest) lowest = P[k], at = k;
  if (lowest == b.Pmax) {
    throw CaseError(where + "a pressao medida e constante (" + plain_number(lowest, 6) +
                    " Pa em todas as linhas): o canal nao mediu a camara; verifique a coluna da "
                    "pressao (korvel importar --pressao)");
  }
  // The median of the samples before i0 is the quiet level, so one stray reading does not decide.
  // With pa = 101325 Pa, a level under 50662.5 Pa is refused. A burn that starts within the first
  // samples leaves too few to judge, and the test is skipped.
  if (b.i0 >= kLeastQuiet) {
    std::vector<double> quiet(P.begin(), P.begin() + static_cast<std::ptrdiff_t>(b.i0));
    std::sort(quiet.begin(), quiet.end());
    const double level = quiet[quiet.size() / 2];
    if (level < kFarBelowAmbient * f.in.pa) {
      throw CaseError(where + "a pressao antes da ignicao e de " + plain_number(level, 6) +
                      " Pa, muito abaixo da pressao ambiente pa = " + plain_number(f.in.pa, 6) +
                      " Pa: uma pressao relativa lida como absoluta (korvel importar "
                      "--pressao-relativa a torna absoluta)");
    }
  }
  // Comes after the quiet-level test, so that a gauge record with slightly negative readings
  // before ignition gets the more specific message.
  if (lowest < 0) {
    throw CaseError(where + "a pressao medida e negativa na linha " + std::to_string(at + 1) +
                    " (" + plain_number(lowest, 6) +
                    " Pa), o que uma pressao absoluta nunca e: uma pressao relativa se importa com "
                    "korvel importar --pressao-relativa; um pico isolado, verifique o registro");
  }
  check_rise(f);
}

}  // namespace

FiringRecord read_firing() {
  FiringRecord f;
  read_inputs(f.in);
  f.grain = read_grain();
  if (!(f.in.w > 0)) {
    throw CaseError("ERRO: w = " + std::to_string(f.in.w) + " em " + input_path(f.in.arquivo_caso) +
                    ": a frequencia de aquisicao deve ser maior que zero");
  }
  f.dt = 1.0 / static_cast<double>(f.in.w);
  f.P = read_measured_pressure(f.in);
  return f;
}

// With D = 50, d0 = 20, L0 = 80 mm, N = 1, E = 0 and s = 5 mm: d = 30 and the length is 70, so the
// core gives 6597 mm2 and the two ends 2513 mm2, 9111 in all. The form for N equal grains does not
// test for burnout, so the caller must keep s within the web.
double burning_area(const Grain& g, double s) {
  if (!g.segments.empty()) {
    double area = 0;
    for (const Segment& seg : g.segments) {
      if (s > segment_web(seg)) continue;  // consumed: its faces and core burn no more
      const double d = seg.d0 + 2 * s;
      const double ends = static_cast<double>(2 - seg.E);
      area += kPi * d * (seg.L0 - ends * s) + ends * kQuarterPi * (seg.D * seg.D - d * d);
    }
    return area;
  }
  const double d = g.d0 + 2 * s;
  const double ends = static_cast<double>(2 - g.E);
  return static_cast<double>(g.N) *
         (kPi * d * (g.L0 - ends * s) + ends * kQuarterPi * (g.D * g.D - d * d));
}

BurnTrace burn_trace(const FiringRecord& f) {
  BurnTrace b;
  const std::vector<double>& P = f.P;
  b.Pmax = P[0];
  for (double p : P) b.Pmax = std::fmax(b.Pmax, p);
  const double pa = f.in.pa;
  // Written as a negation so that a Pmax that is not a number is refused too. Past this point the
  // 5 % level lies between pa and Pmax, which above() needs to find a sample.
  if (!(b.Pmax > pa && b.Pmax > 0)) {
    throw CaseError("ERRO: " + input_path(f.in.original) +
                    ": a pressao medida nunca passa da pressao ambiente pa (a pressao deve ser "
                    "absoluta, em Pa)");
  }
  const Above burning = above(P, pa + kBurnLevel * (b.Pmax - pa));
  // The burn is widened by one sample on each side, or stops at the record's ends.
  b.i0 = burning.first > 0 ? burning.first - 1 : 0;
  b.i1 = burning.last + 1 < P.size() ? burning.last + 1 : burning.last;
  check_pressure(f, b);
  double sum = 0;
  for (std::size_t k = b.i0; k <= b.i1; ++k) sum += P[k];
  // The same rectangles that cstar_method steps through; a different integration rule here would
  // break its mass balance.
  b.IP = sum * f.dt;
  return b;
}

CstarMethod cstar_method(const FiringRecord& f, const BurnTrace& b) {
  CstarMethod c;
  const Grain& g = f.grain;
  c.At = kQuarterPi * f.in.Dg * f.in.Dg;
  c.cstar = c.At * b.IP / f.in.M;
  c.web = grain_web(g);
  // From rho Ab ds/dt = P At / c*. Since c* = At IP / M, the sum of Ab ds over the burn is M /
  // rho, whatever the pressure's shape; the closure therefore tests M against the grain's
  // geometry.
  const double q = c.At / (g.rho * c.cstar);  // ds/dt = q P / Ab
  const double low = kSteadyFirst * c.web, high = kSteadyLast * c.web;
  const double steady_level = kSteadyLevel * b.Pmax;
  double s = 0;
  c.steps.reserve(b.i1 - b.i0 + 1);
  for (std::size_t k = b.i0; k <= b.i1; ++k) {
    Step st;
    st.t = time_of(f, k);
    st.P = f.P[k];
    st.s = s;
    // Only the area is capped at the web; s itself may run past it, which is how the closure can
    // exceed 100 %.
    st.Ab = burning_area(g, std::fmin(s, c.web));
    st.Kn = st.Ab / c.At;
    st.r = q * st.P / st.Ab;
    st.steady = st.P > steady_level && st.s >= low && st.s <= high;
    if (st.steady) {
      // Half of Pmax can lie below ambient: with pa = 101325 and Pmax = 150000 Pa the steady level
      // is 75000 Pa.
      if (!(st.P > f.in.pa)) {
        throw CaseError("ERRO: " + input_path(f.in.original) +
                        ": a pressao medida em t = " + plain_number(st.t, 7) +
                        " s, na parte estavel, nao passa da pressao ambiente pa (a pressao deve "
                        "ser absoluta, em Pa)");
      }
      c.steady_P.push_back(st.P);
      c.steady_r.push_back(st.r);
    }
    // Advanced only after the sample is stored, so each step's area and rate belong to the web
    // before it.
    s += st.r * f.dt;
    c.steps.push_back(st);
  }
  c.closure = 100 * s / c.web;
  const auto count = static_cast<int32_t>(c.steady_P.size());
  if (count < kMinSteadyPoints) {
    throw CaseError("ERRO: " + input_path(f.in.original) + ": so " + std::to_string(count) +
                    " pontos estaveis (P acima de Pmax/2, s entre 5 % e 95 % da alma); sao "
                    "precisos " +
                    std::to_string(kMinSteadyPoints) +
                    " (verifique a massa M, o grao e a garganta Dg)");
  }
  c.fit = fit_law(c.steady_P, c.steady_r);
  return c;
}

// Expects a record that cstar_method has accepted: its steady samples lie above this same level,
// so last > first and t_web is above zero.
AverageMethod average_method(const FiringRecord& f, const BurnTrace& b, double web) {
  AverageMethod a;
  const std::vector<double>& P = f.P;
  const double level = kSteadyLevel * b.Pmax;
  const auto [first, last] = above(P, level);
  // The sample before first is at or below the level and first is above it, so the divisor is
  // positive. From 1 to 5 MPa with the level at 2, the crossing falls a quarter of dt after the
  // earlier sample. A record that starts above the level has no crossing, and time 0 stands in.
  a.t_rise = first == 0 ? 0.0
                        : time_of(f, first - 1) +
                              (level - P[first - 1]) / (P[first] - P[first - 1]) * f.dt;
  a.t_fall = last + 1 == P.size()
                 ? time_of(f, last)
                 : time_of(f, last) + (P[last] - level) / (P[last] - P[last + 1]) * f.dt;
  a.t_web = a.t_fall - a.t_rise;
  // The integral between the crossings: a trapezoid from each crossing to the sample inside it,
  // and the trapezoids between the samples.
  double integral = (level + P[first]) / 2 * (time_of(f, first) - a.t_rise);
  for (std::size_t k = first; k < last; ++k) integral += (P[k] + P[k + 1]) / 2 * f.dt;
  integral += (P[last] + level) / 2 * (a.t_fall - time_of(f, last));
  a.Pmed = integral / a.t_web;
  a.rmed = web / a.t_web;
  return a;
}

// Averages the properties found at each pressure, which is not the same as the properties at the
// mean pressure.
Products mean_products(int32_t propellant, const std::vector<double>& P) {
  ProductSums sums;
  for (double x : P) sums.add(propellant, x);
  return sums.mean();
}

// Each steady sample counts once, so a firing with more of them weighs more; c*, closure and
// density in combine_firings weigh every firing equally.
Products pooled_products(const std::vector<const FiringResult*>& firings) {
  ProductSums sums;
  for (const FiringResult* r : firings)
    for (double x : r->cstar.steady_P) sums.add(r->firing.in.propellant, x);
  return sums.mean();
}

bool closure_off(const CstarMethod& c) {
  // The negation makes a closure that is not a number count as off; 80 % and 120 % themselves
  // still pass.
  return !(std::fabs(c.closure - 100) <= kClosureTolerance);
}

FiringResult reduce_firing() {
  FiringResult r;
  r.firing = read_firing();
  r.trace = burn_trace(r.firing);
  r.cstar = cstar_method(r.firing, r.trace);
  r.average = average_method(r.firing, r.trace, r.cstar.web);
  r.products = mean_products(r.firing.in.propellant, r.cstar.steady_P);
  return r;
}

// Needs at least one firing, since the means divide by their number. P and r grow in the same
// order, so equal indices stay one sample's pair.
CombinedLaw combine_firings(const std::vector<const FiringResult*>& firings) {
  CombinedLaw c;
  std::vector<double> P, r, Pmed, rmed;
  for (const FiringResult* f : firings) {
    P.insert(P.end(), f->cstar.steady_P.begin(), f->cstar.steady_P.end());
    r.insert(r.end(), f->cstar.steady_r.begin(), f->cstar.steady_r.end());
    Pmed.push_back(f->average.Pmed);
    rmed.push_back(f->average.rmed);
    c.cstar += f->cstar.cstar;
    c.closure += f->cstar.closure;
    c.rho += f->firing.grain.rho;
  }
  const double n = static_cast<double>(firings.size());
  c.cstar /= n;
  c.closure /= n;
  c.rho /= n;
  c.pooled = fit_law(P, r);
  c.average = fit_law(Pmed, rmed);
  c.Pmed_min = c.average.p_min;
  c.Pmed_max = c.average.p_max;
  // The average law is fitted in any case; this flag tells whether it may be used. Pmed of 4.0 and
  // 4.3 MPa fail, as 4.4 is needed; 4.0 and 4.5 pass.
  c.average_found = c.Pmed_max >= (1 + kLeastPmedSpread) * c.Pmed_min;
  c.products = pooled_products(firings);
  return c;
}

}  // namespace korvel
