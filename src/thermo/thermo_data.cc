/*
 * Reads fixed-column NASA thermodynamic records into species and evaluates their heat capacity,
 * enthalpy and entropy polynomials. A line cursor walks the text and counts lines, so the field
 * readers can refuse a bad value with its position. Records are checked as they are read: the
 * molar mass against the elements, the intervals for continuity, the exponents against the one set
 * the evaluation is written for. The evaluation relies on these checks and repeats none of them.
 * The carried data passes through the same reader, once, on first use.
 */
#include "thermo/thermo_data.h"

#include <charconv>
#include <cmath>

#include "core/errors.h"
#include "core/message_text.h"
#include "thermo/nasa_thermo_data.h"

namespace korvel {

namespace {

struct Element {
  const char* symbol;
  double weight;  // g/mol, as the data's own molar masses use them
};

// The elements of the carried records (IUPAC 2009 weights, those of the NASA Glenn data).
constexpr Element kElements[] = {
    {"C", 12.0107},   {"H", 1.00794}, {"O", 15.9994},    {"N", 14.0067}, {"K", 39.0983},
    {"NA", 22.98977}, {"CL", 35.453}, {"AL", 26.981538}, {"MG", 24.305}, {"FE", 55.845},
    {"S", 32.065},    {"AR", 39.948}, {"HE", 4.002602}};

// A forward cursor over the text. It keeps a view of the text and a reference to the file name, so
// both must outlive it; the lines it hands out are views into the same text.
class Lines {
 public:
  Lines(std::string_view text, const std::string& file) : text_(text), file_(file) {}
  bool next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    ++number_;
    return true;
  }
  long number() const { return number_; }
  [[noreturn]] void refuse(const std::string& why) const {
    throw FileError(file_, number_, FileError::Kind::refused, why);
  }
  // For a line that a record cannot do without: the end of the text is reported as ended_early,
  // apart from a refusal of what a line says.
  std::string_view need(const char* what) {
    std::string_view line;
    if (!next(line)) {
      throw FileError(file_, number_, FileError::Kind::ended_early, "",
                      std::string("falta ") + what);
    }
    return line;
  }

 private:
  std::string_view text_;
  const std::string& file_;
  std::size_t at_ = 0;
  long number_ = 0;
};

std::string_view columns(std::string_view line, std::size_t first, std::size_t count) {
  // Lines may be shorter than the format's full width. A field past the end counts as blank,
  // whereas substr would throw.
  if (first >= line.size()) return {};
  return line.substr(first, count);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A number of a fixed field (Fortran's D exponent read as E); blank is refused unless allowed.
double field(Lines& lines, std::string_view line, std::size_t first, std::size_t count,
             const char* what, bool blank_is_zero = false) {
  std::string s(trim(columns(line, first, count)));
  if (s.empty()) {
    if (blank_is_zero) return 0;
    lines.refuse(std::string("falta ") + what);
  }
  // "1.5D+03" becomes "1.5E+03" and reads as 1500.
  for (char& c : s) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  double value = 0;
  const char* begin = s.data();
  // from_chars takes no leading plus sign, though it accepts one in the exponent.
  if (*begin == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    lines.refuse(std::string(what) + " ilegivel " + quote(s));
  return value;
}

// Takes the name line already read by the caller and consumes the rest of the record: one formula
// line and three lines per interval, so a species with two intervals spans eight lines. The cursor
// is left on the record's last line, ready for the next name.
ThermoSpecies read_record(Lines& lines, std::string_view first) {
  ThermoSpecies sp;
  sp.line = lines.number();
  sp.name = std::string(trim(columns(first, 0, 18)));
  if (sp.name.empty()) lines.refuse("registro sem nome da especie");
  const std::string_view head = lines.need("a linha da formula");
  const double count = field(lines, head, 0, 2, "numero de intervalos");
  if (count < 1 || count > 9 || count != std::floor(count))
    lines.refuse("numero de intervalos de temperatura fora de 1 a 9");
  double mass = 0;
  bool known = true;
  // Five slots of eight columns, a two-column symbol and a six-column count: slot 2 has its symbol
  // at column 26 and its count at 28, counted from 0.
  for (std::size_t k = 0; k < 5; ++k) {
    std::string symbol(trim(columns(head, 10 + 8 * k, 2)));
    const double n = field(lines, head, 12 + 8 * k, 6, "numero de atomos", true);
    if (symbol.empty() && n == 0) continue;
    if (symbol.empty() || n < 0) lines.refuse("elemento sem simbolo ou com numero negativo");
    for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (n == 0) continue;
    const double w = atomic_weight(symbol);
    // One element without a known weight makes the sum meaningless, so the molar mass check below
    // is skipped for this species.
    if (w == 0) known = false;
    mass += w * n;
    sp.atoms.emplace_back(symbol, n);
  }
  if (sp.atoms.empty()) lines.refuse("especie sem elementos");
  sp.condensed = field(lines, head, 50, 2, "fase") != 0;
  sp.molar_mass = field(lines, head, 52, 13, "massa molar");
  sp.hf298 = field(lines, head, 65, 15, "entalpia de formacao");
  if (!(sp.molar_mass > 0)) lines.refuse("massa molar nao positiva");
  // The tolerance is one part in a thousand: for H2O the elements give 18.01528, and the stated
  // mass may differ by about 0.018.
  if (known && std::fabs(mass - sp.molar_mass) > 1e-3 * sp.molar_mass)
    lines.refuse("massa molar diferente da soma dos elementos");
  // Kept apart from sp.intervals because a first interval that is left out must still hand its end
  // to the continuity check of the next.
  double sp_last_high = 0;
  for (int i = 0; i < static_cast<int>(count); ++i) {
    ThermoInterval iv;
    const double last_high = i > 0 ? sp_last_high : 0;
    const std::string_view range = lines.need("o intervalo de temperatura");
    iv.t_low = field(lines, range, 0, 11, "temperatura inicial");
    iv.t_high = field(lines, range, 11, 11, "temperatura final");
    // The data's lowest temperature was raised above the end of some species' first interval
    // (300 K over 298.15 K): such an interval holds no temperature and is left out.
    const bool empty_first = i == 0 && count > 1 && iv.t_high <= iv.t_low;
    if (!(iv.t_low > 0 && iv.t_high > 0 && (iv.t_high > iv.t_low || empty_first)))
      lines.refuse("intervalo de temperatura vazio ou negativo");
    // Exact comparison is intended: both ends are parsed from text, so 200 to 1000 must be
    // followed by an interval written as starting at 1000.
    if (i > 0 && iv.t_low != last_high)
      lines.refuse("intervalo de temperatura que nao comeca onde o anterior termina");
    if (trim(columns(range, 22, 1)) != "7") lines.refuse("numero de coeficientes diferente de 7");
    static constexpr double kExponents[8] = {-2, -1, 0, 1, 2, 3, 4, 0};
    // The evaluation has these powers of t written into it, so records with other exponents would
    // give wrong values without any error.
    for (std::size_t e = 0; e < 8; ++e) {
      if (field(lines, range, 23 + 5 * e, 5, "expoente") != kExponents[e])
        lines.refuse("expoentes diferentes de -2 -1 0 1 2 3 4");
    }
    const std::string_view c1 = lines.need("os coeficientes");
    for (std::size_t k = 0; k < 5; ++k) iv.a[k] = field(lines, c1, 16 * k, 16, "coeficiente");
    // The second line holds the last two coefficients, then a 16-column field that is passed over,
    // then the two integration constants.
    const std::string_view c2 = lines.need("os coeficientes");
    iv.a[5] = field(lines, c2, 0, 16, "coeficiente");
    iv.a[6] = field(lines, c2, 16, 16, "coeficiente");
    iv.b[0] = field(lines, c2, 48, 16, "constante de integracao");
    iv.b[1] = field(lines, c2, 64, 16, "constante de integracao");
    sp_last_high = iv.t_high;
    // A first interval is left out only when others follow, so a species always ends with at least
    // one, as reduced_properties requires.
    if (!empty_first) sp.intervals.push_back(iv);
  }
  return sp;
}

}  // namespace

// The symbol must be in upper case, as in the table. Zero means unknown, and callers test for it.
double atomic_weight(const std::string& symbol) {
  for (const Element& e : kElements) {
    if (symbol == e.symbol) return e.weight;
  }
  return 0;
}

// log_t must be the natural logarithm of t, and t must be positive. A shared boundary belongs to
// the lower interval: with 200 to 1000 and 1000 to 6000, t = 1000 uses the first. Outside the data
// the nearest end interval is extrapolated, so callers must watch the range themselves.
Reduced reduced_properties(const ThermoSpecies& species, double t, double log_t) {
  const ThermoInterval* iv = &species.intervals.front();
  for (const ThermoInterval& i : species.intervals) {
    iv = &i;
    if (t <= i.t_high) break;
  }
  const double* a = iv->a;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  const double inv = 1 / t, inv2 = inv * inv;
  Reduced r;
  r.cp = a[0] * inv2 + a[1] * inv + a[2] + a[3] * t + a[4] * t2 + a[5] * t3 + a[6] * t4;
  // The integral of the cp polynomial over t, divided by t; b[0] is its integration constant.
  r.h = -a[0] * inv2 + a[1] * log_t * inv + a[2] + a[3] * t / 2 + a[4] * t2 / 3 + a[5] * t3 / 4 +
        a[6] * t4 / 5 + iv->b[0] * inv;
  // The integral of cp / t, with b[1] as its constant.
  r.s = -a[0] * inv2 / 2 - a[1] * inv + a[2] * log_t + a[3] * t + a[4] * t2 / 2 + a[5] * t3 / 3 +
        a[6] * t4 / 4 + iv->b[1];
  return r;
}

std::vector<ThermoSpecies> read_thermo_records(std::string_view text, const std::string& file) {
  Lines lines(text, file);
  std::string_view line;
  bool started = false;
  while (lines.next(line)) {
    if (line.empty() || line.front() == '!') continue;
    if (trim(line).substr(0, 6) == "thermo") {
      started = true;
      break;
    }
    lines.refuse("esperava a linha \"thermo\"");
  }
  if (!started) lines.refuse("arquivo sem a linha \"thermo\"");
  // This line must be present, but its contents are not used, since each record states its own
  // ranges.
  lines.need("a linha das faixas de temperatura");
  std::vector<ThermoSpecies> species;
  while (lines.next(line)) {
    const std::string_view t = trim(line);
    // The first END line stops the reading, so records after it are not loaded. The end of the
    // text serves as well.
    if (t.substr(0, 12) == "END PRODUCTS" || t.substr(0, 13) == "END REACTANTS") break;
    if (t.empty() || line.front() == '!') continue;
    species.push_back(read_record(lines, line));
  }
  if (species.empty()) lines.refuse("arquivo sem especies");
  return species;
}

const std::vector<ThermoSpecies>& carried_thermo_data() {
  // Parsed on the first call and kept for the rest of the program, so references to its species
  // stay valid.
  static const std::vector<ThermoSpecies> data =
      read_thermo_records(std::string_view(reinterpret_cast<const char*>(embedded::nasa_thermo),
                                           embedded::nasa_thermo_size),
                          "third_party/nasa_thermo/thermo.inp");
  return data;
}

}  // namespace korvel
