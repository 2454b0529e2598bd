#pragma once
// A propellant's ideal given as figures rather than as a formulation: the CSV that
// `korvel propelente ... --saida ARQ.csv` writes, rows grandeza,valor,unidade (T0, M, gamma,
// cstar, Cf, Cf_vacuo, Isp, Isp_vacuo, pe, rho). `korvel importar --formula-arquivo ARQ.csv`
// records it as entrada/korvel_ideal.csv; the run then takes the ideal c* and Cf from it, as
// they were computed at that file's chamber pressure and expansion.

#include <cmath>
#include <string>
#include <string_view>

namespace korvel {

inline constexpr char kIdealFileName[] = "korvel_ideal.csv";
inline constexpr char kIdealHeader[] = "grandeza,valor,unidade";

// The figures of the file; NAN where the file has no row (cstar and gamma it always has).
struct IdealFigures {
  double T0 = NAN, M = NAN, gamma = NAN, cstar = NAN, Cf = NAN, Cf_vacuo = NAN;
  double Isp = NAN, Isp_vacuo = NAN, pe = NAN, rho = NAN;  // Isp in s, pe in MPa
};

// Whether the text's first line is the header of an ideal file.
bool is_ideal_file_text(std::string_view text);

// The figures of the file's text. Throws FileError (refused) naming the path and the line for
// another header, a row that is not NAME,NUMBER,UNIT of a known name and its unit, a number that
// is not positive and finite, a name given twice, or a file without cstar or gamma.
IdealFigures read_ideal_file(std::string_view text, const std::string& path);

}  // namespace korvel
