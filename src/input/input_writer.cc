/*
 * Forms the text of the input files. The three small files come from tables that pair a member of
 * the values struct with its comment, and lines turns each pair into one input_line. The load cell
 * record, which may be long, goes row by row to an Output through write_rows instead of being
 * built as one string.
 */
#include "input/input_writer.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "core/parallel_rows.h"
#include "text/number_format.h"

namespace korvel {

namespace {

// Each value with its comment and note.
template <class Values>
std::string lines(const Values& v,
                  std::initializer_list<std::pair<InputValue Values::*, const char*>> table) {
  std::string out;
  // The table's order is the order of the lines in the file. The note is joined straight to the
  // comment, so any blank between them has to be part of the note.
  for (const auto& [value, comment] : table)
    out += input_line((v.*value).text, comment + (v.*value).note);
  return out;
}

// The text of a number that reads back to the same double.
void put_shortest(std::string& out, double x) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 are enough and ec needs no test. to_chars writes no terminating zero; the length comes from
  // end.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace

std::string parameter_file(const ParameterValues& v) {
  using P = ParameterValues;
  // clang-format off
  return lines(v, {
      {&P::tol, "tol   - tolerancia relativa da iteracao da pressao"},
      {&P::relax, "relax - fator de relaxacao do passo secante"},
      {&P::itmax, "itmax - numero maximo de tentativas por ponto"},
      {&P::dP0, "dP0   - incremento de pressao da primeira tentativa (Pa)"},
  });
  // clang-format on
}

std::string general_data_file(const GeneralDataValues& v) {
  using G = GeneralDataValues;
  // clang-format off
  return lines(v, {
      {&G::arquivo_caso, "arquivo do caso"},
      {&G::automatico, "automatico - 1: definicao automatica da curva de empuxo"},
      {&G::tolIt, "tolIt - variacao relativa do impulso total para parar"},
      {&G::tqmin, "tqmin - tempo de queima minimo (s)"},
      {&G::Fzero, "Fzero - forca abaixo da qual o empuxo vale zero (N)"},
  });
  // clang-format on
}

std::string case_file(const CaseValues& v) {
  using C = CaseValues;
  // clang-format off
  return lines(v, {
      {&C::original, "original - registro da celula de carga"},
      {&C::ti, "ti - inicio da queima (s)"},
      {&C::tf, "tf - fim da queima (s)"},
      {&C::Fcor, "Fcor - corte do empuxo (N)"},
      {&C::M, "M - massa de propelente (kg)"},
      {&C::w, "w - frequencia de aquisicao (Hz)"},
      {&C::nmax, "nmax - numero maximo de linhas do registro"},
      {&C::torig, "torig - 1: tempo da tabela na escala do registro"},
      {&C::graficos, "graficos - 1: gerar os graficos com o gnuplot"},
      {&C::reservado, "reservado"},
      {&C::Dg, "Dg - diametro da garganta (m)"},
      {&C::pa, "pa - pressao ambiente (Pa)"},
      {&C::expansao, "expansao - 0 garganta, 1 otima, 2 diametro fixo De"},
      {&C::De, "De - diametro de saida da tubeira (m)"},
      {&C::propellant, "propellant - conjunto de coeficientes 0 a 3"},
      {&C::caso, "caso - nome do caso (nomeia os arquivos de saida)"},
      {&C::titulo, "titulo"},
  });
  // clang-format on
}

std::string input_real(double x, int digits) { return plain_number(x, digits); }

std::string input_integer(int64_t v) { return std::to_string(v); }

std::string input_line(std::string_view value, std::string_view comment) {
  std::string line(value);
  // Comments line up after 21 columns. A value longer than 19 characters still gets two blanks, so
  // it never runs into its comment: one of 25 puts the comment after column 27.
  line.resize(std::max<std::size_t>(line.size() + 2, 21), ' ');
  line += comment;
  return line + "\r\n";
}

std::string input_text(std::string_view text, std::size_t length) {
  std::string out = "'";
  // The cut comes before the doubling, so length counts characters of the text, not of the output:
  // d'agua has 6 and is written as 'd''agua', 9 characters. An undoubled apostrophe would end the
  // value early.
  for (char c : text.substr(0, length)) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

void write_load_cell_record(Output& out, int32_t w, const std::vector<double>& F,
                            const std::vector<double>& P) {
  // An empty P leaves out the third column; otherwise P needs at least as many values as F, since
  // both are indexed by k.
  const bool pressure = !P.empty();
  // The last row is computed in signed arithmetic, so an empty F gives -1 and not a huge unsigned
  // number.
  write_rows(out, 0, static_cast<int64_t>(F.size()) - 1, [&](Output& o, int64_t k) {
    // The row goes to the o handed in, not to out, and depends on k alone, not on the row before
    // it.
    std::string& line = o.pending();
    // Time is taken from the index, not by adding steps, so rounding does not build up. The cast
    // avoids integer division: k = 3 at w = 1000 gives 0.003, not 0.
    put_shortest(line, static_cast<double>(k) / w);
    line += ' ';
    put_shortest(line, F[static_cast<std::size_t>(k)]);
    if (pressure) {
      line += ' ';
      put_shortest(line, P[static_cast<std::size_t>(k)]);
    }
    o.end_record();
  });
}

}  // namespace korvel
