/*
 * Builds the gnuplot scripts as text, line by line, from the inputs of a run. plot_lines picks the
 * curves of a script by its number and by expansao; write_plot_script puts the common head before
 * them and joins them into one plot command, while plot_columns reads the column numbers back out
 * of the same lines. The two measured scripts share the head but carry their own data block. Text
 * from the user passes through gnuplot_quoted before it enters a script, and paths are relative,
 * so a script works in whichever folder the plotter is started.
 */
#include "plots/plot_scripts.h"

#include <algorithm>
#include <vector>

#include "core/constants.h"
#include "core/parallel_rows.h"
#include "core/paths.h"
#include "text/layout.h"

namespace korvel {

namespace {

// One line of the plot command. A data line draws a column of the table; a constant line a
// horizontal line at value. Every line but the last gets the continuation backslash after its
// tail.
struct PlotLine {
  // The two constant kinds differ in the digits written: E15.7 for constant, E25.15 for
  // wide_constant.
  enum class Kind { data, constant, wide_constant };
  Kind kind;
  // For a data line it begins with the apostrophe that closes the file name opened in
  // write_plot_line, and plot_columns parses it.
  const char* tail;
  double value = 0;
};

using Lines = std::vector<PlotLine>;

PlotLine data(const char* tail) { return {PlotLine::Kind::data, tail}; }
PlotLine constant(double value, const char* tail) {
  return {PlotLine::Kind::constant, tail, value};
}

// clang-format off
Lines thrust_lines(int32_t expansao) {
  if (expansao == 0 || expansao == 2) {
    return {data("' using 1:2 title 'Empuxo total' "),
            data("' using 1:6 title 'Empuxo de press\xE3" "o' "),
            data("' using 1:7 title 'Empuxo de QML' ")};
  }
  if (expansao == 1) return {data("' using 1:2 title 'Empuxo total'")};
  // With no lines the script ends after its head, without a plot command, and plot_columns gives
  // an empty list.
  return {};
}

Lines velocity_lines(int32_t expansao) {
  if (expansao == 0 || expansao == 2) {
    // The literals are split because a hex escape swallows every hex digit after it: "\xE9" joined
    // to "dia" would take the d as part of the number.
    return {data("' using 1:4 title 'Velocidade de eje\xE7\xE3" "o efetiva m\xE9" "dia'"),
            data("' using 1:8 title 'Velocidade dos gases devido a QML' "),
            data("' using 1:9 title 'Velocidade dos gases devido a press\xE3" "o' ")};
  }
  if (expansao == 1) {
    return {data("' using 1:4 title 'Velocidade de eje\xE7\xE3" "o efetiva m\xE9" "dia'")};
  }
  return {};
}

Lines pressure_lines(double pa) {
  // The ambient pressure is brought to bar, the unit of the axis: 101325 Pa is drawn at 1.01325.
  return {data("' using 1:5 title 'Press\xE3" "o de Estagna\xE7\xE3" "o' "),
          {PlotLine::Kind::wide_constant, " title 'Press\xE3" "o Ambiente'", pa / kPascalsPerBar}};
}

Lines area_ratio_lines(const Inputs& in) {
  if (in.expansao != 2) return {data("' using 1:11 title 'Ee'")};
  // An area ratio is the square of the diameter ratio: De = 0.03 and Dg = 0.01 give a line at 9.
  const double q = in.De / in.Dg;
  return {data("' using 1:11 title 'Ee' "), constant(q * q, " title 'Ee embarcada'")};
}

Lines diameter_lines(const Inputs& in) {
  if (in.expansao != 2) {
    // Column 12 is in millimetres and Dg in metres, so 0.012 is drawn at 12.
    return {data("' using 1:12 title 'Ds (mm)' "), constant(1000 * in.Dg, " title 'Dg (mm)'")};
  }
  return {data("' using 1:12 title 'Ds (mm)' "), constant(1000 * in.Dg, " title 'Dg (mm)' "),
          constant(1000 * in.De, " title 'De embarcado (mm)'")};
}

Lines plot_lines(int k, const Inputs& in) {
  switch (k) {
    case 2: return thrust_lines(in.expansao);
    case 3: return {data("' using 1:3 title 'Fluxo de Massa'")};
    case 4: return velocity_lines(in.expansao);
    case 5: return pressure_lines(in.pa);
    case 6: return {data("' using 1:10 title 'Cf'")};
    case 7: return area_ratio_lines(in);
    case 8: return diameter_lines(in);
    case 9: return {data("' using 1:14 title 'Gamma'")};
    case 10: return {data("' using 1:15 title 'T0 (K)'")};
    default: return {data("' using 1:16 title 'R ( J/(Kg.K) )'")};
  }
}

const char* image_suffix(int k) {
  static const char* const suffix[] = {
      "_empuxo.png", "_fm.png", "_c.png", "_p0.png", "_Cf.png",
      "_Ee.png", "_Ds.png", "_gamma.png", "_T0.png", "_R.png",
      "_p0_medida.png", "_Cf_medido.png"};
  // k must lie in 2..13, as nothing checks it here: 2 takes entry 0 and 13 takes entry 11. A new
  // plot needs its suffix at the matching place.
  return suffix[k - kFirstPlot];
}

// nullptr: the script has no y-label line.
const char* y_label(int k, int32_t expansao) {
  const bool optimum = expansao == 1;
  const bool other = expansao != 0 && expansao != 1 && expansao != 2;
  switch (k) {
    case 2: return "set ylabel 'empuxo (N)'";
    case 3: return "set ylabel 'fluxo de massa (g/s)'";
    case 4: return "set ylabel 'Velocidade de eje\xE7\xE3" "o efetiva (m/s)'";
    case 5: return "set ylabel 'Press\xE3" "o de estagna\xE7\xE3" "o (Bar)'";
    case 6: return "set ylabel 'Cf'";
    case 7:
      if (other) return nullptr;
      return optimum ? "set ylabel 'Ee efetivo'"
                     : "set ylabel 'Ee necess\xE1" "rio para expans\xE3" "o \xF3" "tima'";
    case 8:
      if (other) return nullptr;
      return optimum ? "set ylabel 'Ds (mm) efetivo'"
                     : "set ylabel 'Ds (mm) necess\xE1" "rio para expans\xE3" "o \xF3" "tima'";
    case 9: return "set ylabel 'Gamma'";
    case 10: return "set ylabel 'T0 (K)'";
    default: return "set ylabel 'R ( J/(Kg.K) )'";
  }
}
// clang-format on

void put_line(Output& out, std::string_view text) {
  static const Layout line("(A)");
  write_record(out, line, {text});
}

// Writes one piece of the plot command. Only the data branch looks at first and writes the word
// plot, so a list of lines has to begin with a data line.
void write_plot_line(Output& out, const PlotLine& p, bool first, bool last,
                     const std::string& table) {
  static const Layout data_line("(A,A,A)");
  static const Layout constant_line("(A,1P,E15.7,A)");
  static const Layout wide_constant_line("(A,1P,E25.15,A)");
  // gnuplot continues a line only when the backslash is its very last character, so it goes after
  // the whole tail; the last piece has none, which ends the command.
  const std::string tail = std::string(p.tail) + (last ? "" : "\\");
  switch (p.kind) {
    case PlotLine::Kind::data:
      write_record(out, data_line,
                   {first ? "plot './resultados/" : ",'./resultados/", table, tail});
      return;
    case PlotLine::Kind::constant:
      write_record(out, constant_line, {", ", p.value, tail});
      return;
    case PlotLine::Kind::wide_constant:
      write_record(out, wide_constant_line, {",", p.value, tail});
      return;
  }
}

}  // namespace

std::string plotter_command(int k) {
  return ".\\gnuplot\\GNUPLOT.exe ./gnu/korvel_curva_F-t" + std::to_string(k) + ".gnu";
}

std::string_view image_stem(std::string_view original) {
  std::string_view name = trimmed(original);
  const std::size_t folder = name.find_last_of("/\\");
  if (folder != std::string_view::npos) name.remove_prefix(folder + 1);
  // The size test also keeps the unsigned subtraction from wrapping: "motor.txt" gives "motor",
  // ".txt" gives an empty stem.
  return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string_view();
}

std::string image_path(const Inputs& in, int k) {
  return kResultFolder + std::string(image_stem(in.original)) + image_suffix(k);
}

std::string gnuplot_quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size());
  for (std::size_t j = 0; j < text.size();) {
    // As a signed char, a byte such as 0xE3 would be negative, pass the test for below 0x20 and be
    // escaped like a control byte.
    const auto b = static_cast<unsigned char>(text[j]);
    if (b != 0 && (b < 0x20 || b == 0x7F)) {
      // A line end or another control byte would end the script's line: an octal escape of a
      // double-quoted string gives the byte itself.
      const char octal[] = {'\\', static_cast<char>('0' + (b >> 6)),
                            static_cast<char>('0' + ((b >> 3) & 7)),
                            static_cast<char>('0' + (b & 7)), '\0'};
      // The byte 0x0A has the octal digits 0, 1 and 2, and 0x7F has 1, 7 and 7; three digits are
      // written each time, so a digit following in the text is not drawn into the escape.
      quoted += "'.\"" + std::string(octal) + "\".'";
      ++j;
      continue;
    }
    if (text[j] != '\'') {
      quoted += text[j] == '\0' ? '?' : text[j];
      ++j;
      continue;
    }
    // A run that reaches the end of the text gives npos, which min turns into the size. Both
    // branches above and this one move j on themselves, as the loop header does not.
    const std::size_t end = std::min(text.find_first_not_of('\'', j), text.size());
    quoted += "'.\"" + std::string(text.substr(j, end - j)) + "\".'";
    j = end;
  }
  return quoted;
}

std::string enhanced_title(std::string_view title) {
  std::string out;
  for (std::size_t k = 0; k < title.size(); ++k) {
    const char c = title[k];
    const bool special = std::string_view("_^@&~{}").find(c) != std::string_view::npos;
    // The test looks at the title, not at out, so neighbours are each escaped: "x__y" gives
    // "x\_\_y", while "x\_y" stays as it is.
    if (special && (k == 0 || title[k - 1] != '\\')) out += '\\';
    out += c;
  }
  return out;
}

namespace {

// Lines 1 to 9: the terminal, the image, the style, the labels and the title.
void write_head(Output& out, const Inputs& in, const char* suffix, const char* label) {
  static const Layout image_line("(A,A,A)");
  static const Layout title_line("('set title ''',A,''' ')");
  put_line(out, "set term png nocrop enhanced size 1280, 720");
  write_record(out, image_line,
               {"set out './resultados/", gnuplot_quoted(image_stem(in.original)),
                std::string(suffix) + "'"});
  put_line(out, "set style data lines");
  put_line(out, "set key left box top");
  put_line(out, "set xlabel 'tempo (s)'");
  // A null label leaves the line out, so the head is then one line shorter.
  if (label) put_line(out, label);
  // "set time" is refused by gnuplot 5.4, which then leaves an empty image; "set timestamp"
  // is the same command in every gnuplot since 4.0.
  put_line(out, "set timestamp");
  put_line(out, "set grid");
  // The backslashes are added before quoting; inside single quotes gnuplot leaves them alone, so
  // they reach the enhanced text.
  write_record(out, title_line, {gnuplot_quoted(enhanced_title(trimmed(in.titulo)))});
}

}  // namespace

std::vector<int> plot_columns(int k, const Inputs& in) {
  std::vector<int> columns;
  for (const PlotLine& p : plot_lines(k, in)) {
    if (p.kind != PlotLine::Kind::data) continue;
    const std::string_view tail = p.tail;
    // Eight is the length of "using 1:". In "' using 1:10 title 'Cf'" it is found at 2, so the
    // number starts at 10 and runs to the blank at 12, giving 10. Every data tail must keep this
    // form, with a blank after the number.
    const std::size_t at = tail.find("using 1:") + 8;
    columns.push_back(std::stoi(std::string(tail.substr(at, tail.find(' ', at) - at))));
  }
  return columns;
}

void write_plot_script(Output& out, const Inputs& in, int k) {
  write_head(out, in, image_suffix(k), y_label(k, in.expansao));
  const Lines lines = plot_lines(k, in);
  const std::string table = gnuplot_quoted(trimmed(in.caso)) + "_saida_B.txt";
  for (std::size_t j = 0; j < lines.size(); ++j) {
    write_plot_line(out, lines[j], j == 0, j + 1 == lines.size(), table);
  }
}

}  // namespace korvel

namespace korvel {

void write_measured_plot_script(Output& out, const Run& run, int k) {
  const Inputs& in = run.in;
  // Any k other than 12 gets the thrust coefficient plot.
  const bool pressure = k == kPressurePlot;
  // clang-format off
  write_head(out, in, image_suffix(k),
             pressure ? "set ylabel 'Press\xE3" "o de estagna\xE7\xE3" "o (Bar)'"
                      : "set ylabel 'Cf'");
  // clang-format on
  // The measured values of the table's rows, inline: time as the table gives it, Pm in bar,
  // F / (Pm Ag).
  put_line(out, "$medida << EOD");
  // A value in E15.6 fills at most 13 of its 15 places, so blanks separate the three columns for
  // gnuplot.
  static const Layout row("(F12.7,2(1P,E15.6))");
  const double Ag = run.ch.Ag;
  // The index is widened to 64 bits before 1 is added, so the sum cannot overflow. The callback
  // writes to the Output it is handed, not to out.
  write_rows(out, int64_t{run.win.i_ti} + 1, run.win.i_tf, [&run, Ag](Output& rows, int64_t j) {
    const auto i = static_cast<int32_t>(j);
    const double Pm = run.pc.Pm(i);
    // With Pm = 5000000 Pa, Ag = 0.0001 and F = 750, the row holds 50 bar and 750 / 500 = 1.5.
    write_record(rows, row, {run.s.t(i) - run.in.ti, Pm / kPascalsPerBar, run.s.F(i) / (Pm * Ag)});
  });
  // The end mark must stand alone on its line, and the block must be closed before the plot
  // command that names $medida.
  put_line(out, "EOD");
  static const Layout table_line("(A,A,A)");
  const std::string table = gnuplot_quoted(trimmed(in.caso)) + "_saida_B.txt";
  // clang-format off
  if (pressure) {
    // Column 2 of the block is the pressure and column 3 the coefficient; the table numbers its
    // own columns, hence 5 and 10 beside them.
    put_line(out, "plot $medida using 1:2 title 'Press\xE3" "o medida' ,\\");
    write_record(out, table_line,
                 {"'./resultados/", table, "' using 1:5 title 'Press\xE3" "o reconstru\xED" "da'"});
  } else {
    put_line(out, "plot $medida using 1:3 title 'Cf medido' ,\\");
    write_record(out, table_line, {"'./resultados/", table, "' using 1:10 title 'Cf do modelo'"});
  }
  // clang-format on
}

}  // namespace korvel
