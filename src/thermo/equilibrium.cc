#include "thermo/equilibrium.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "thermo/thermo_math.h"

namespace korvel {

namespace {

using thermo_math::exp;
using thermo_math::ln;

constexpr double kStandardPressure = 1e5;   // Pa, the data's standard state
constexpr double kSize = 18.420681;         // a gas below exp(-kSize) of n counts as a trace
constexpr double kTraceStep = 9.2103404;    // how far above the trace limit a trace may climb
constexpr double kLowestLogFraction = -80;  // where a vanishing gas stops falling
constexpr int kMostIterations = 200;        // Newton iterations of one set of condensed species
constexpr int kMostSetChanges = 60;         // condensed species entering, leaving or changing phase

enum class Fixed { tp, hp, sp };

struct Problem {
  Fixed kind;
  double p;
  double value;  // T (K), h (J/kg) or s (J/(kg K))
};

[[noreturn]] void fail(const std::string& why) { throw CaseError("ERRO: equilibrio: " + why); }

// The base name of a condensed phase: "K2CO3(L)" -> "K2CO3".
std::string base_name(const std::string& name) {
  const std::size_t paren = name.find('(');
  return paren == std::string::npos ? name : name.substr(0, paren);
}

std::string shown_k(double t) { return std::to_string(static_cast<long>(std::lround(t))) + " K"; }

// Solves a x = b in place by Gaussian elimination with partial pivoting; false when singular.
bool solve_linear(std::vector<std::vector<double>>& a, std::vector<double>& b) {
  const std::size_t n = b.size();
  double scale = 0;
  for (const auto& row : a) {
    for (double v : row) scale = std::max(scale, std::fabs(v));
  }
  if (!(scale > 0) || !std::isfinite(scale)) return false;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    if (!(std::fabs(a[pivot][c]) > 1e-250 * scale)) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      if (f == 0) continue;
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (std::size_t c = n; c-- > 0;) {
    double v = b[c];
    for (std::size_t k = c + 1; k < n; ++k) v -= a[c][k] * b[k];
    b[c] = v / a[c][c];
    if (!std::isfinite(b[c])) return false;
  }
  return true;
}

// The species' reduced properties at T.
struct AtT {
  std::vector<double> cp, h, s;  // cp/R, h/RT, s0/R
};

void properties_at(const ProductSystem& sys, double t, AtT& at) {
  const std::size_t ns = sys.species.size();
  at.cp.resize(ns);
  at.h.resize(ns);
  at.s.resize(ns);
  const double log_t = ln(t);
  for (std::size_t j = 0; j < ns; ++j) {
    const Reduced r = reduced_properties(*sys.species[j], t, log_t);
    at.cp[j] = r.cp;
    at.h[j] = r.h;
    at.s[j] = r.s;
  }
}

bool in_range(const ThermoSpecies& sp, double t) { return t >= sp.t_low() && t <= sp.t_high(); }

class Solver {
 public:
  Solver(const ProductSystem& sys, const Problem& pb, EquilibriumState& st)
      : sys_(sys), pb_(pb), st_(st), ng_(sys.gases), ns_(sys.species.size()) {}

  void run() {
    log_n_.assign(ng_, 0);
    for (std::size_t j = 0; j < ng_; ++j) {
      log_n_[j] = st_.moles[j] > 0 ? ln(st_.moles[j]) : ln(st_.n) + kLowestLogFraction;
    }
    if (pb_.kind == Fixed::tp) st_.t = pb_.value;
    st_.p = pb_.p;
    revive_missing_elements();
    std::vector<int> swaps(ns_, 0);
    for (int change = 0;; ++change) {
      if (change > kMostSetChanges) {
        fail("as especies condensadas nao se definiram em " + std::to_string(kMostSetChanges) +
             " trocas (a " + shown_k(st_.t) + ")");
      }
      converge();
      if (!settle_condensed(swaps)) break;
    }
    // A state outside the gases' data is no answer (their polynomials would be extrapolated).
    double t_low = 0, t_high = HUGE_VAL;
    for (std::size_t j = 0; j < ng_; ++j) {
      t_low = std::max(t_low, std::min(sys_.species[j]->t_low(), 300.0));
      t_high = std::min(t_high, std::max(sys_.species[j]->t_high(), 5000.0));
    }
    if (st_.t < t_low - 1e-6 || st_.t > t_high) {
      fail("a temperatura de equilibrio (" + shown_k(st_.t) +
           ") fica fora da faixa dos dados termodinamicos");
    }
    finish();
  }

 private:
  double log_p() const { return ln(pb_.p / kStandardPressure); }

  // mu/RT of gas j at the current moles.
  double gas_mu(std::size_t j) const { return at_.h[j] - at_.s[j] + log_n_[j] - ln_n_ + log_p_; }

  // An element that no gas present holds (a start with all the mass in a few gases) gets every
  // gas that holds it back at an even share, so that the iteration can reach it.
  bool revive_missing_elements() {
    bool revived = false;
    const double ln_n = ln(st_.n);
    for (std::size_t i = 0; i < sys_.elements.size(); ++i) {
      bool held = false;
      for (std::size_t j = 0; j < ns_ && !held; ++j) {
        if (sys_.atoms[i][j] == 0 || !st_.included[j]) continue;
        held = j < ng_ ? log_n_[j] - ln_n > -kSize : st_.moles[j] > 0;
      }
      if (held) continue;
      for (std::size_t j = 0; j < ng_; ++j) {
        if (sys_.atoms[i][j] != 0) log_n_[j] = ln_n - ln(static_cast<double>(ng_));
      }
      revived = true;
    }
    return revived;
  }

  void refresh() {
    properties_at(sys_, st_.t, at_);
    ln_n_ = ln(st_.n);
    log_p_ = log_p();
    for (std::size_t j = 0; j < ng_; ++j) {
      st_.moles[j] = exp(log_n_[j]);
    }
  }

  void converge() {
    const std::size_t l = sys_.elements.size();
    std::vector<std::size_t> cond;
    for (std::size_t j = ng_; j < ns_; ++j) {
      if (st_.included[j]) cond.push_back(j);
    }
    const bool with_t = pb_.kind != Fixed::tp;
    const std::size_t size = l + cond.size() + 1 + (with_t ? 1 : 0);
    std::vector<std::vector<double>> a(size, std::vector<double>(size, 0));
    std::vector<double> rhs(size, 0), mu(ng_, 0);
    double b_max = 0;
    for (double b : sys_.element_moles) b_max = std::max(b_max, b);
    for (int it = 1;; ++it) {
      if (it > kMostIterations) {
        fail("nao convergiu em " + std::to_string(kMostIterations) + " iteracoes (a " +
             shown_k(st_.t) + ")");
      }
      refresh();
      for (auto& row : a) std::fill(row.begin(), row.end(), 0);
      std::fill(rhs.begin(), rhs.end(), 0);
      double sum_gas = 0, sum_all = 0, sum_h = 0, sum_hmu = 0, sum_mu = 0, sum_cp = 0;
      double sum_hh = 0, sum_s = 0, sum_hs = 0, sum_smu = 0, h_total = 0, s_total = 0;
      std::vector<double> s_gas(ng_, 0);
      for (std::size_t j = 0; j < ng_; ++j) {
        const double nj = st_.moles[j];
        mu[j] = gas_mu(j);
        if (nj == 0) continue;
        s_gas[j] = at_.s[j] - log_n_[j] + ln_n_ - log_p_;
        sum_gas += nj;
        sum_h += nj * at_.h[j];
        sum_mu += nj * mu[j];
        sum_hmu += nj * at_.h[j] * mu[j];
        sum_cp += nj * at_.cp[j];
        sum_hh += nj * at_.h[j] * at_.h[j];
        sum_s += nj * s_gas[j];
        sum_hs += nj * at_.h[j] * s_gas[j];
        sum_smu += nj * s_gas[j] * mu[j];
      }
      h_total = sum_h;
      s_total = sum_s;
      sum_all = sum_gas;
      for (std::size_t j : cond) {
        sum_all += st_.moles[j];
        sum_cp += st_.moles[j] * at_.cp[j];
        h_total += st_.moles[j] * at_.h[j];
        s_total += st_.moles[j] * at_.s[j];
      }
      const std::size_t rn = l + cond.size(), rt = rn + 1;
      for (std::size_t i = 0; i < l; ++i) {
        double b = 0, an = 0, anh = 0, anmu = 0, ans = 0;
        for (std::size_t j = 0; j < ng_; ++j) {
          const double aij = sys_.atoms[i][j];
          const double nj = st_.moles[j];
          if (aij == 0 || nj == 0) continue;
          b += aij * nj;
          an += aij * nj;
          anh += aij * nj * at_.h[j];
          anmu += aij * nj * mu[j];
          ans += aij * nj * s_gas[j];
          for (std::size_t k = 0; k <= i; ++k) a[i][k] += aij * sys_.atoms[k][j] * nj;
        }
        for (std::size_t c = 0; c < cond.size(); ++c) {
          b += sys_.atoms[i][cond[c]] * st_.moles[cond[c]];
          a[i][l + c] = sys_.atoms[i][cond[c]];
          a[l + c][i] = sys_.atoms[i][cond[c]];
        }
        a[i][rn] = an;
        a[rn][i] = an;
        rhs[i] = sys_.element_moles[i] - b + anmu;
        if (with_t) {
          a[i][rt] = anh;
          a[rt][i] = pb_.kind == Fixed::hp ? anh : ans;
        }
      }
      for (std::size_t i = 0; i < l; ++i) {
        for (std::size_t k = 0; k < i; ++k) a[k][i] = a[i][k];
      }
      for (std::size_t c = 0; c < cond.size(); ++c) {
        const std::size_t j = cond[c];
        rhs[l + c] = at_.h[j] - at_.s[j];
        if (with_t) {
          a[l + c][rt] = at_.h[j];
          a[rt][l + c] = pb_.kind == Fixed::hp ? at_.h[j] : at_.s[j];
        }
      }
      a[rn][rn] = sum_gas - st_.n;
      rhs[rn] = st_.n - sum_gas + sum_mu;
      if (with_t) {
        a[rn][rt] = sum_h;
        if (pb_.kind == Fixed::hp) {
          a[rt][rn] = sum_h;
          a[rt][rt] = sum_cp + sum_hh;
          rhs[rt] = pb_.value / (kGasConstant * st_.t) - h_total + sum_hmu;
        } else {
          a[rt][rn] = sum_s;
          a[rt][rt] = sum_cp + sum_hs;
          rhs[rt] = pb_.value / kGasConstant - s_total + st_.n - sum_gas + sum_smu;
        }
      }
      if (!solve_linear(a, rhs)) {
        if (revive_missing_elements()) continue;
        if (!cond.empty()) {
          // The condensed species last taken in makes the system singular: leave it out.
          st_.included[cond.back()] = false;
          st_.moles[cond.back()] = 0;
          converge();
          return;
        }
        fail("sistema singular (a " + shown_k(st_.t) + ")");
      }
      const double dln_n = rhs[rn];
      const double dln_t = with_t ? rhs[rt] : 0;
      // Step of each gas, and the damping.
      std::vector<double> dln(ng_);
      double biggest = std::max(5 * std::fabs(dln_t), std::fabs(dln_n));
      double lambda2 = 1;
      for (std::size_t j = 0; j < ng_; ++j) {
        double d = -mu[j] + dln_n + (with_t ? at_.h[j] * dln_t : 0);
        for (std::size_t i = 0; i < l; ++i) d += sys_.atoms[i][j] * rhs[i];
        dln[j] = d;
        const double lf = log_n_[j] - ln_n_;
        if (lf > -kSize) {
          if (d > 0) biggest = std::max(biggest, d);
        } else if (d >= 0 && d - dln_n > 0) {
          lambda2 = std::min(lambda2, std::fabs((-lf - kTraceStep) / (d - dln_n)));
        }
      }
      double lambda = std::min(1.0, lambda2);
      if (biggest > 2) lambda = std::min(lambda, 2 / biggest);
      if (!std::isfinite(lambda) || !(lambda > 0)) fail("passo invalido da iteracao");
      // Convergence is judged on the full step.
      bool done = std::fabs(dln_t) <= 1e-4 && st_.n * std::fabs(dln_n) <= 0.5e-5 * sum_all;
      for (std::size_t j = 0; j < ng_ && done; ++j) {
        if (st_.moles[j] * std::fabs(dln[j]) > 0.5e-5 * sum_all) done = false;
      }
      for (std::size_t c = 0; c < cond.size() && done; ++c) {
        if (std::fabs(rhs[l + c]) > 0.5e-5 * sum_all) done = false;
      }
      for (std::size_t i = 0; i < l && done; ++i) {
        double b = 0;
        for (std::size_t j = 0; j < ns_; ++j) b += sys_.atoms[i][j] * st_.moles[j];
        if (std::fabs(sys_.element_moles[i] - b) > 1e-7 * b_max) done = false;
      }
      for (std::size_t j = 0; j < ng_; ++j) {
        log_n_[j] += lambda * dln[j];
        log_n_[j] = std::max(log_n_[j], ln_n_ + kLowestLogFraction);
      }
      for (std::size_t c = 0; c < cond.size(); ++c) st_.moles[cond[c]] += lambda * rhs[l + c];
      st_.n = exp(ln_n_ + lambda * dln_n);
      if (with_t) st_.t = exp(ln(st_.t) + lambda * dln_t);
      if (!std::isfinite(st_.n) || !std::isfinite(st_.t) || !(st_.t > 0)) {
        fail("a iteracao divergiu");
      }
      if (with_t && (st_.t < 100 || st_.t > 20000)) {
        fail("temperatura fora de 100 a 20000 K na iteracao (" + shown_k(st_.t) + ")");
      }
      st_.iterations = it;
      if (done) {
        refresh();
        // The last step must keep the elements too (a condensed species just taken in moves
        // by less than the step's test and more than the balance allows): else go on.
        bool kept = true;
        for (std::size_t i = 0; i < l && kept; ++i) {
          double b = 0;
          for (std::size_t j = 0; j < ns_; ++j) b += sys_.atoms[i][j] * st_.moles[j];
          kept = std::fabs(sys_.element_moles[i] - b) <= 1e-7 * b_max;
        }
        if (!kept) continue;
        pi_.assign(rhs.begin(), rhs.begin() + static_cast<std::ptrdiff_t>(l));
        return;
      }
    }
  }

  // After a converged solve: takes a condensed species out, changes its phase or takes a new
  // one in; returns whether the set changed (and so another solve is due).
  bool settle_condensed(std::vector<int>& swaps) {
    // A species whose moles went negative leaves.
    std::size_t worst = ns_;
    for (std::size_t j = ng_; j < ns_; ++j) {
      if (st_.included[j] && st_.moles[j] <= 0 &&
          (worst == ns_ || st_.moles[j] < st_.moles[worst])) {
        worst = j;
      }
    }
    if (worst != ns_) {
      st_.included[worst] = false;
      st_.moles[worst] = 0;
      return true;
    }
    // A phase outside the range of its data gives way to the phase that holds the temperature.
    for (std::size_t j = ng_; j < ns_; ++j) {
      if (!st_.included[j]) continue;
      const ThermoSpecies& sp = *sys_.species[j];
      const double tol = 1e-3;
      if (st_.t >= sp.t_low() - tol && st_.t <= sp.t_high() + tol) continue;
      const std::size_t other = phase_for(j, st_.t);
      if (other == ns_) {
        // No phase of the species holds T: leave it in only while T is near its range.
        if (st_.t < sp.t_low() - 50 || st_.t > sp.t_high() + 50) {
          st_.included[j] = false;
          st_.moles[j] = 0;
          return true;
        }
        continue;
      }
      if (st_.included[other]) {
        // Both in, the temperature outside one: that one goes.
        st_.included[j] = false;
        st_.moles[j] = 0;
        return true;
      }
      if (++swaps[j] > 1 || swaps[other] > 0) {
        // The phases took turns: they coexist, the temperature at the change.
        st_.included[other] = true;
        st_.moles[other] = st_.moles[j] / 2;
        st_.moles[j] /= 2;
      } else {
        st_.included[other] = true;
        st_.moles[other] = st_.moles[j];
        st_.included[j] = false;
        st_.moles[j] = 0;
      }
      return true;
    }
    // The species that would lower the Gibbs energy most comes in.
    std::size_t best = ns_;
    double best_value = -1e-7;
    for (std::size_t j = ng_; j < ns_; ++j) {
      if (st_.included[j]) continue;
      const ThermoSpecies& sp = *sys_.species[j];
      // Below the data of every phase of a species, its lowest phase is the candidate (a cold
      // gas-only solution is how a mixture that must condense first converges).
      if (!in_range(sp, st_.t) && !(st_.t < sp.t_low() && lowest_phase(j))) continue;
      if (pb_.kind == Fixed::tp && any_phase_included(j)) continue;
      double d = at_.h[j] - at_.s[j];
      for (std::size_t i = 0; i < sys_.elements.size(); ++i) d -= sys_.atoms[i][j] * pi_[i];
      d /= sp.molar_mass;
      if (d < best_value) {
        best_value = d;
        best = j;
      }
    }
    if (best == ns_) return false;
    // Another phase of the same species leaves for it unless the two are at their change.
    for (std::size_t j = ng_; j < ns_; ++j) {
      if (j != best && st_.included[j] &&
          base_name(sys_.species[j]->name) == base_name(sys_.species[best]->name)) {
        const ThermoSpecies& sp = *sys_.species[j];
        if (!(std::fabs(st_.t - sp.t_low()) < 1 || std::fabs(st_.t - sp.t_high()) < 1)) {
          st_.moles[best] = st_.moles[j];
          st_.included[j] = false;
          st_.moles[j] = 0;
        }
      }
    }
    st_.included[best] = true;
    return true;
  }

  // Whether no other phase of species j has data below its own.
  bool lowest_phase(std::size_t j) const {
    const std::string base = base_name(sys_.species[j]->name);
    for (std::size_t k = ng_; k < ns_; ++k) {
      if (k != j && base_name(sys_.species[k]->name) == base &&
          sys_.species[k]->t_low() < sys_.species[j]->t_low())
        return false;
    }
    return true;
  }

  bool any_phase_included(std::size_t j) const {
    const std::string base = base_name(sys_.species[j]->name);
    for (std::size_t k = ng_; k < ns_; ++k) {
      if (st_.included[k] && base_name(sys_.species[k]->name) == base) return true;
    }
    return false;
  }

  // Another condensed phase of species j whose data hold T; ns_ when none.
  std::size_t phase_for(std::size_t j, double t) const {
    const std::string base = base_name(sys_.species[j]->name);
    std::size_t found = ns_;
    for (std::size_t k = ng_; k < ns_; ++k) {
      if (k == j || base_name(sys_.species[k]->name) != base) continue;
      if (in_range(*sys_.species[k], t)) return k;
      const ThermoSpecies& sp = *sys_.species[k];
      if (found == ns_ && std::fabs(t - sp.t_low()) < 1e-3) found = k;
    }
    return found;
  }

  void finish();

  const ProductSystem& sys_;
  const Problem pb_;
  EquilibriumState& st_;
  const std::size_t ng_, ns_;
  std::vector<double> log_n_;
  std::vector<double> pi_;
  AtT at_;
  double ln_n_ = 0, log_p_ = 0;
};

// The properties of a state whose moles are given (composition fixed): h, s, frozen cp.
void fixed_properties(const ProductSystem& sys, EquilibriumState& st, const AtT& at) {
  const double log_p = ln(st.p / kStandardPressure);
  const double ln_n = ln(st.n);
  double h = 0, s = 0, cp = 0;
  for (std::size_t j = 0; j < sys.species.size(); ++j) {
    const double nj = st.moles[j];
    if (nj <= 0) continue;
    h += nj * at.h[j];
    cp += nj * at.cp[j];
    s += nj * (j < sys.gases ? at.s[j] - ln(nj) + ln_n - log_p : at.s[j]);
  }
  st.h = h * kGasConstant * st.t;
  st.s = s * kGasConstant;
  st.cp_frozen = cp * kGasConstant;
  st.gamma_frozen = cp / (cp - st.n);
}

void Solver::finish() {
  const std::size_t l = sys_.elements.size();
  for (std::size_t j = 0; j < ng_; ++j) {
    st_.moles[j] = exp(log_n_[j]);
  }
  double sum_gas = 0;
  for (std::size_t j = 0; j < ng_; ++j) sum_gas += st_.moles[j];
  st_.n = sum_gas;
  properties_at(sys_, st_.t, at_);
  fixed_properties(sys_, st_, at_);
  // The derivatives of the equilibrium: d/dlnT at constant p and d/dlnp at constant T.
  // Two phases of a species at their change are one condensed unknown for the derivatives (the
  // temperature is otherwise held at the change): the phase with more moles stands for both.
  std::vector<std::size_t> cond;
  for (std::size_t j = ng_; j < ns_; ++j) {
    if (!st_.included[j]) continue;
    bool shadowed = false;
    for (std::size_t k = ng_; k < ns_; ++k) {
      if (k != j && st_.included[k] &&
          base_name(sys_.species[k]->name) == base_name(sys_.species[j]->name) &&
          (st_.moles[k] > st_.moles[j] || (st_.moles[k] == st_.moles[j] && k < j))) {
        shadowed = true;
      }
    }
    if (!shadowed) cond.push_back(j);
  }
  const std::size_t size = l + cond.size() + 1, rn = l + cond.size();
  std::vector<std::vector<double>> a(size, std::vector<double>(size, 0));
  std::vector<double> by_t(size, 0), by_p(size, 0);
  double sum_h = 0, sum_hh = 0, sum_cp = 0;
  for (std::size_t j = 0; j < ng_; ++j) {
    const double nj = st_.moles[j];
    sum_h += nj * at_.h[j];
    sum_hh += nj * at_.h[j] * at_.h[j];
  }
  for (std::size_t j = 0; j < ns_; ++j) sum_cp += st_.moles[j] * at_.cp[j];
  std::vector<double> anh(l, 0);
  for (std::size_t i = 0; i < l; ++i) {
    double an = 0;
    for (std::size_t j = 0; j < ng_; ++j) {
      const double nj = st_.moles[j];
      const double aij = sys_.atoms[i][j];
      if (aij == 0 || nj == 0) continue;
      an += aij * nj;
      anh[i] += aij * nj * at_.h[j];
      for (std::size_t k = 0; k < l; ++k) a[i][k] += aij * sys_.atoms[k][j] * nj;
    }
    for (std::size_t c = 0; c < cond.size(); ++c) {
      a[i][l + c] = sys_.atoms[i][cond[c]];
      a[l + c][i] = sys_.atoms[i][cond[c]];
    }
    a[i][rn] = an;
    a[rn][i] = an;
    by_t[i] = -anh[i];
    by_p[i] = an;
  }
  for (std::size_t c = 0; c < cond.size(); ++c) by_t[l + c] = -at_.h[cond[c]];
  by_t[rn] = -sum_h;
  by_p[rn] = sum_gas;
  std::vector<std::vector<double>> a2 = a;
  if (!solve_linear(a, by_t) || !solve_linear(a2, by_p)) {
    fail("derivadas do equilibrio sem solucao (a " + shown_k(st_.t) + ")");
  }
  st_.dlnv_dlnt = 1 + by_t[rn];
  st_.dlnv_dlnp = -1 + by_p[rn];
  double cp = sum_cp + sum_hh;
  for (std::size_t i = 0; i < l; ++i) cp += anh[i] * by_t[i];
  for (std::size_t c = 0; c < cond.size(); ++c) cp += at_.h[cond[c]] * by_t[l + c];
  cp += sum_h * by_t[rn];
  const double cv = cp + st_.n * st_.dlnv_dlnt * st_.dlnv_dlnt / st_.dlnv_dlnp;
  st_.cp_equilibrium = cp * kGasConstant;
  st_.gamma_s = -(cp / cv) / st_.dlnv_dlnp;
  if (!std::isfinite(st_.gamma_s) || !(st_.gamma_s > 0) || !std::isfinite(st_.h) ||
      !std::isfinite(st_.s)) {
    fail("propriedades da mistura indefinidas (a " + shown_k(st_.t) + ")");
  }
}

EquilibriumState start_state(const ProductSystem& sys) {
  EquilibriumState st;
  st.t = 3800;
  st.n = 0.1 * 1000 / 30 * 10;  // mol/kg, any positive start
  st.moles.assign(sys.species.size(), 0);
  st.included.assign(sys.species.size(), false);
  for (std::size_t j = 0; j < sys.gases; ++j) {
    st.moles[j] = st.n / static_cast<double>(sys.gases);
    st.included[j] = true;
  }
  return st;
}

EquilibriumState solve(const ProductSystem& sys, const Problem& pb, EquilibriumState st) {
  if (!(pb.p > 0) || !std::isfinite(pb.p)) fail("pressao nao positiva");
  if (st.moles.size() != sys.species.size()) fail("estado de outro sistema");
  Solver(sys, pb, st).run();
  return st;
}

}  // namespace

ProductSystem::ProductSystem(const std::vector<Reactant>& reactants,
                             const std::vector<ThermoSpecies>& data) {
  double total = 0;
  for (const Reactant& r : reactants) {
    if (!(r.mass_fraction > 0)) fail("fracao nao positiva de " + r.name);
    total += r.mass_fraction;
  }
  if (reactants.empty() || std::fabs(total - 1) > 1e-9) fail("fracoes que nao somam 100 %");
  for (const Reactant& r : reactants) {
    double mass = 0;  // g/mol
    for (const auto& [symbol, count] : r.atoms) {
      const double w = atomic_weight(symbol);
      if (w == 0) fail("elemento " + symbol + " de " + r.name + " desconhecido");
      mass += w * count;
    }
    if (!(mass > 0)) fail(r.name + " sem elementos");
    const double mol_per_kg = r.mass_fraction * 1000 / mass;
    enthalpy += mol_per_kg * r.hf298;
    for (const auto& [symbol, count] : r.atoms) {
      if (count == 0) continue;
      auto it = std::find(elements.begin(), elements.end(), symbol);
      if (it == elements.end()) {
        elements.push_back(symbol);
        element_moles.push_back(0);
        it = elements.end() - 1;
      }
      element_moles[static_cast<std::size_t>(it - elements.begin())] += mol_per_kg * count;
    }
  }
  const auto holds = [this](const ThermoSpecies& sp) {
    for (const auto& [symbol, count] : sp.atoms) {
      if (std::find(elements.begin(), elements.end(), symbol) == elements.end()) return false;
    }
    return true;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const ThermoSpecies& sp : data) {
      if (sp.condensed == (pass == 1) && holds(sp)) species.push_back(&sp);
    }
    if (pass == 0) gases = species.size();
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    std::vector<double> row(species.size(), 0);
    bool gas = false;
    for (std::size_t j = 0; j < species.size(); ++j) {
      for (const auto& [symbol, count] : species[j]->atoms) {
        if (symbol == elements[i]) row[j] += count;
      }
      if (j < gases && row[j] != 0) gas = true;
    }
    if (!gas) {
      std::string who;
      for (const Reactant& r : reactants) {
        for (const auto& [symbol, count] : r.atoms) {
          if (symbol == elements[i] && who.empty()) who = r.name;
        }
      }
      fail("o elemento " + elements[i] + " de " + who +
           " nao forma nenhum produto gasoso conhecido dos dados termodinamicos");
    }
    atoms.push_back(std::move(row));
  }
}

double EquilibriumState::sound_speed(bool frozen) const {
  return std::sqrt(n * kGasConstant * t * (frozen ? gamma_frozen : gamma_s));
}

double EquilibriumState::mole_fraction(std::size_t j) const {
  double total = 0;
  for (double m : moles) total += m;
  return moles[j] / total;
}

EquilibriumState equilibrium_hp(const ProductSystem& sys, double p, double h) {
  // From the method's start; where that fails (a cool mixture whose gases alone find no
  // temperature for its enthalpy, before its condensed species have entered), from the
  // equilibrium at a fixed temperature, which takes the condensed species in first.
  try {
    return solve(sys, {Fixed::hp, p, h}, start_state(sys));
  } catch (const CaseError&) {
    for (double t : {2000.0, 1000.0, 600.0}) {
      try {
        return solve(sys, {Fixed::hp, p, h}, solve(sys, {Fixed::tp, p, t}, start_state(sys)));
      } catch (const CaseError&) {
      }
    }
    throw;
  }
}

EquilibriumState equilibrium_hp(const ProductSystem& sys, double p, double h,
                                const EquilibriumState& start) {
  return solve(sys, {Fixed::hp, p, h}, start);
}

EquilibriumState equilibrium_sp(const ProductSystem& sys, double p, double s,
                                const EquilibriumState& start) {
  return solve(sys, {Fixed::sp, p, s}, start);
}

EquilibriumState equilibrium_tp(const ProductSystem& sys, double p, double t) {
  if (!(t > 0) || !std::isfinite(t)) fail("temperatura nao positiva");
  return solve(sys, {Fixed::tp, p, t}, start_state(sys));
}

std::string frozen_sp(const ProductSystem& sys, double p, double s, const EquilibriumState& fixed,
                      EquilibriumState& out) {
  out = fixed;
  out.p = p;
  AtT at;
  for (int it = 0;; ++it) {
    if (it > 100) fail("a expansao congelada nao convergiu");
    properties_at(sys, out.t, at);
    fixed_properties(sys, out, at);
    const double dln_t = (s - out.s) / out.cp_frozen;
    out.t = exp(ln(out.t) + std::clamp(dln_t, -0.5, 0.5));
    if (!std::isfinite(out.t)) fail("a expansao congelada divergiu");
    if (std::fabs(dln_t) < 1e-11) break;
  }
  properties_at(sys, out.t, at);
  fixed_properties(sys, out, at);
  out.gamma_s = out.gamma_frozen;
  out.cp_equilibrium = out.cp_frozen;
  out.dlnv_dlnt = 1;
  out.dlnv_dlnp = -1;
  for (std::size_t j = sys.gases; j < sys.species.size(); ++j) {
    const ThermoSpecies& sp = *sys.species[j];
    if (out.moles[j] > 0 && !in_range(sp, out.t)) {
      return sp.name + " sairia da faixa de seus dados (" + shown_k(sp.t_low()) + " a " +
             shown_k(sp.t_high()) + ") a " + shown_k(out.t);
    }
  }
  return "";
}

}  // namespace korvel
