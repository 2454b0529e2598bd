#pragma once
// The texts of the ten gnuplot scripts, numbered 2 to 11. Each draws columns of the time-series
// table ./resultados/<caso>_saida_B.txt against its first column, the time, into a 1280 x 720 PNG
// image ./resultados/<stem><suffix>. Reads: original, caso, titulo, expansao, Dg, De, pa.

#include <string>
#include <string_view>
#include <vector>

#include "core/output.h"
#include "core/run.h"

namespace korvel {

constexpr int kFirstPlot = 2;  // there is no script 1
constexpr int kLastPlot = 11;
// With the measured pressure, two more: measured and reconstructed chamber pressure, and the
// thrust coefficient of each, against time.
constexpr int kPressurePlot = 12;
constexpr int kCfPlot = 13;

// The plotter command line of script k, in the form a Windows command interpreter takes it:
// ".\gnuplot\GNUPLOT.exe ./gnu/korvel_curva_F-t<k>.gnu".
std::string plotter_command(int k);

// The file name of trimmed(original), without the folders before it, and without its last four
// characters (empty when it has four or fewer): the record name without its extension, which
// names the images, so that they always land in ./resultados/.
std::string_view image_stem(std::string_view original);

// "./resultados/<stem>_empuxo.png" and the like: the image that script k (2..13) makes.
std::string image_path(const Inputs& in, int k);

// What goes between the apostrophes of a gnuplot string so that gnuplot reads the text itself:
// each run of apostrophes ends the string and is joined to it, in double quotes, with gnuplot's
// concatenation ("a'b" gives a'."'".'b, so 'a'."'".'b'). A doubled apostrophe, which gnuplot
// 5.4 reads as one only after another character of the string, is never written; nor a NUL
// byte, which would end the line for gnuplot and is written as "?". Any other control byte (a
// line end in a folder's name) is joined the same way as an octal escape in double quotes
// ("a\nb" gives a'."\012".'b), so the script's line goes on. Other bytes stand as they are:
// inside single quotes gnuplot takes backslashes, backquotes and @ literally.
std::string gnuplot_quoted(std::string_view text);

// A title as gnuplot's enhanced text shows it as written: each of _ ^ @ & ~ { } (a subscript, a
// superscript, ...) gets a backslash before it, unless one stands there already (a title
// written so by hand, or by an earlier import).
std::string enhanced_title(std::string_view title);

// The columns of the table that script k (2..11) draws against the time, in its order.
std::vector<int> plot_columns(int k, const Inputs& in);

// Writes every line of script k (2..11) to out.
void write_plot_script(Output& out, const Inputs& in, int k);

// Writes script k (12 or 13) of a record with its pressure channel: the measured values of the
// table's rows inline, as a data block, and the table's column 5 (P0) or 10 (Cf) beside them.
// Reads also: i_ti, i_tf, t, F, Pm, Ag.
void write_measured_plot_script(Output& out, const Run& run, int k);

}  // namespace korvel
