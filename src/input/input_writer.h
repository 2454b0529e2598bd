#pragma once
// The input files of a run as a program that prepares a case writes them: param.txt,
// korvel_dados_geral.txt and a case file for read_inputs, and the load-cell record for
// read_record and read_pressure_channel. In the three small files each value stands on a line of
// its own, padded with blanks to column 22 and followed by a comment that names it, CR LF; the
// reader takes the value and passes over the comment.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/output.h"

namespace korvel {

// One value as written: its text (from input_real, input_integer or input_text, or a
// placeholder that the run refuses, naming its line: PREENCHA_M_kg) and a note said after the
// comment that names it (", sugerida pelo ruido"; may be empty).
struct InputValue {
  std::string text;
  std::string note = {};
};

struct ParameterValues {
  InputValue tol, relax, itmax, dP0;
};
struct GeneralDataValues {
  InputValue arquivo_caso, automatico, tolIt, tqmin, Fzero;
};
struct CaseValues {
  InputValue original, ti, tf, Fcor, M, w, nmax, torig, graficos, reservado, Dg, pa, expansao, De,
      propellant, caso, titulo;
};

// The whole files.
std::string parameter_file(const ParameterValues& v);
std::string general_data_file(const GeneralDataValues& v);
std::string case_file(const CaseValues& v);

// A real rounded to at most digits significant digits, in plain decimal form (0.0895, 29).
std::string input_real(double x, int digits);
std::string input_integer(int64_t v);
// A text between apostrophes, each apostrophe in it doubled, cut to the length of its field.
std::string input_text(std::string_view text, std::size_t length = std::string_view::npos);

// One line of a small input file: the value, blanks to column 22 (at least two), the comment,
// CR LF.
std::string input_line(std::string_view value, std::string_view comment);

// The load-cell record: "t F", or "t F P" with a pressure, per line, t = k / w from t = 0, each
// number in the shortest form that reads back as the same double, CR LF. The rows are formatted
// on worker threads (write_rows).
void write_load_cell_record(Output& out, int32_t w, const std::vector<double>& F,
                            const std::vector<double>& P);

}  // namespace korvel
