// The texts of the ten plot scripts, line by line, for each expansion case.

#include "plots/plot_scripts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/paths.h"

namespace korvel {

namespace {

// Round values that make the constants in the scripts easy to check: Dg and De in metres give 10
// and 20 mm, the area ratio is (0.02 / 0.01)^2 = 4, and pa in pascals gives 1 bar.
Inputs example_inputs(int32_t expansao) {
  Inputs in;
  in.original = "teste01.txt";
  in.caso = "ensaio3";
  in.titulo = "Motor X";
  in.expansao = expansao;
  in.Dg = 0.01;
  in.De = 0.02;
  in.pa = 100000;
  return in;
}

// The script is written to an in-memory output, so the tests compare its exact bytes, CRLF line
// ends included, without a file.
std::string script(const Inputs& in, int k) {
  Output out = Output::memory();
  write_plot_script(out, in, k);
  return out.contents();
}

const std::string kData = "./resultados/ensaio3_saida_B.txt";

// Lines 1 to 9 of a script of the example case; an empty ylabel is no line.
std::string head(const std::string& suffix, const std::string& ylabel) {
  // The suffix brings the apostrophe that closes the file name, as in "_empuxo.png'". The title
  // line keeps a blank before its line end.
  return "set term png nocrop enhanced size 1280, 720\r\n"
         "set out './resultados/teste01" +
         suffix +
         "\r\n"
         "set style data lines\r\n"
         "set key left box top\r\n"
         "set xlabel 'tempo (s)'\r\n" +
         (ylabel.empty() ? "" : ylabel + "\r\n") +
         "set timestamp\r\n"
         "set grid\r\n"
         "set title 'Motor X' \r\n";
}

// clang-format off
const std::string kEeOptimum =
    "set ylabel 'Ee necess\xE1" "rio para expans\xE3" "o \xF3" "tima'";
// Accented letters are single Latin-1 bytes. The literals are split after an escape because a hex
// escape takes in every hex digit that follows it.
const std::string kDsOptimum =
    "set ylabel 'Ds (mm) necess\xE1" "rio para expans\xE3" "o \xF3" "tima'";
// clang-format on

TEST(PlotScripts, ExampleCaseOpening) {
  // Finding the text at position 0 pins it to the start of the script; the later checks begin with
  // a line end, so they match whole line starts only.
  const std::string s = script(example_inputs(1), 2);
  EXPECT_EQ(0u, s.find("set term png nocrop enhanced size 1280, 720\r\n"
                       "set out './resultados/teste01_empuxo.png'\r\n"));
  EXPECT_NE(std::string::npos, s.find("\r\nset title 'Motor X' \r\n"));
  EXPECT_NE(std::string::npos, s.find("\r\nplot './resultados/ensaio3_saida_B.txt' using 1:2"));
}

// Expansions 0 and 2 give the same scripts 2 and 4, while 1 leaves a single curve. The value 5
// stands for one outside 0 to 2: scripts 2 and 4 then end after the title with no plot line, and
// scripts 7 and 8 lose their ylabel but still plot.
TEST(PlotScripts, WholeTextsByExpansion) {
  struct Case {
    int k;
    int32_t expansao;
    std::string want;
  };
  // clang-format off
  const std::string thrust3 =
      "plot '" + kData + "' using 1:2 title 'Empuxo total' \\\r\n"
      ",'" + kData + "' using 1:6 title 'Empuxo de press\xE3" "o' \\\r\n"
      ",'" + kData + "' using 1:7 title 'Empuxo de QML' \r\n";
  // The first curve has no blank before its backslash, unlike the other two; the comparison is
  // byte for byte, so the difference matters. Here the split before "dia" is needed, since d is a
  // hex digit and would join the escape \xE9.
  const std::string velocity3 =
      "plot '" + kData + "' using 1:4 title 'Velocidade de eje\xE7\xE3" "o efetiva m\xE9" "dia'\\\r\n"
      ",'" + kData + "' using 1:8 title 'Velocidade dos gases devido a QML' \\\r\n"
      ",'" + kData + "' using 1:9 title 'Velocidade dos gases devido a press\xE3" "o' \r\n";
  const std::string velocity1 =
      "plot '" + kData + "' using 1:4 title 'Velocidade de eje\xE7\xE3" "o efetiva m\xE9" "dia'\r\n";
  // clang-format on
  const std::string ee1 = "plot '" + kData + "' using 1:11 title 'Ee'\r\n";
  // The constant is Dg in millimetres: 0.01 m * 1000 = 10, written 1.0000000E+01.
  const std::string ds2 = "plot '" + kData +
                          "' using 1:12 title 'Ds (mm)' \\\r\n"
                          ",   1.0000000E+01 title 'Dg (mm)'\r\n";
  const std::string y2 = "set ylabel 'empuxo (N)'";
  // clang-format off
  const std::string y4 = "set ylabel 'Velocidade de eje\xE7\xE3" "o efetiva (m/s)'";
  // clang-format on
  // clang-format off
  const Case cases[] = {
      {2, 0, head("_empuxo.png'", y2) + thrust3},
      {2, 2, head("_empuxo.png'", y2) + thrust3},
      {2, 1, head("_empuxo.png'", y2) + "plot '" + kData + "' using 1:2 title 'Empuxo total'\r\n"},
      {2, 5, head("_empuxo.png'", y2)},
      {4, 0, head("_c.png'", y4) + velocity3},
      {4, 2, head("_c.png'", y4) + velocity3},
      {4, 1, head("_c.png'", y4) + velocity1},
      {4, 5, head("_c.png'", y4)},
      {7, 0, head("_Ee.png'", kEeOptimum) + ee1},
      {7, 1, head("_Ee.png'", "set ylabel 'Ee efetivo'") + ee1},
      {7, 2, head("_Ee.png'", kEeOptimum) + "plot '" + kData + "' using 1:11 title 'Ee' \\\r\n"
                                            ",   4.0000000E+00 title 'Ee embarcada'\r\n"},
      {7, 5, head("_Ee.png'", "") + ee1},
      {8, 0, head("_Ds.png'", kDsOptimum) + ds2},
      {8, 1, head("_Ds.png'", "set ylabel 'Ds (mm) efetivo'") + ds2},
      {8, 2, head("_Ds.png'", kDsOptimum) + "plot '" + kData + "' using 1:12 title 'Ds (mm)' \\\r\n"
                                            ",   1.0000000E+01 title 'Dg (mm)' \\\r\n"
                                            ",   2.0000000E+01 title 'De embarcado (mm)'\r\n"},
      {8, 5, head("_Ds.png'", "") + ds2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("script " + std::to_string(c.k) + ", expansao " + std::to_string(c.expansao));
    EXPECT_EQ(c.want, script(example_inputs(c.expansao), c.k));
  }
}

// Each expected text is built once and compared under all four expansions, so a script that began
// to depend on the expansion would fail here.
TEST(PlotScripts, ScriptsThatDoNotDependOnExpansion) {
  struct Case {
    int k;
    std::string want;
  };
  // clang-format off
  const Case cases[] = {
      // clang-format off
      {3, head("_fm.png'", "set ylabel 'fluxo de massa (g/s)'") +
              "plot '" + kData + "' using 1:3 title 'Fluxo de Massa'\r\n"},
      {5, head("_p0.png'", "set ylabel 'Press\xE3" "o de estagna\xE7\xE3" "o (Bar)'") +
              "plot '" + kData + "' using 1:5 title 'Press\xE3" "o de Estagna\xE7\xE3" "o' \\\r\n"
              ",    1.000000000000000E+00 title 'Press\xE3" "o Ambiente'\r\n"},
      {6, head("_Cf.png'", "set ylabel 'Cf'") + "plot '" + kData + "' using 1:10 title 'Cf'\r\n"},
      {9, head("_gamma.png'", "set ylabel 'Gamma'") +
              "plot '" + kData + "' using 1:14 title 'Gamma'\r\n"},
      {10, head("_T0.png'", "set ylabel 'T0 (K)'") +
               "plot '" + kData + "' using 1:15 title 'T0 (K)'\r\n"},
      {11, head("_R.png'", "set ylabel 'R ( J/(Kg.K) )'") +
               "plot '" + kData + "' using 1:16 title 'R ( J/(Kg.K) )'\r\n"},
  };
  // clang-format on
  // clang-format on
  for (const int32_t expansao : {0, 1, 2, 5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("script " + std::to_string(c.k) + ", expansao " + std::to_string(expansao));
      EXPECT_EQ(c.want, script(example_inputs(expansao), c.k));
    }
  }
}

// The constants keep the field widths of their descriptors: 1PE15.7 after ", " and, for the
// ambient pressure, 1PE25.15 after ",".
TEST(PlotScripts, ConstantLines) {
  // The ratio is (0.03 / 0.0125)^2 = 2.4^2 = 5.76 and the pressure 101325 / 100000 = 1.01325 bar.
  // The number 5.7600000E+00 has 13 characters, so a width of 15 puts two blanks before it,
  // besides the one after the comma; 1.013250000000000E+00 has 21, so a width of 25 puts four.
  Inputs in = example_inputs(2);
  in.Dg = 0.0125;
  in.De = 0.03;
  in.pa = 101325;
  const std::string s7 = script(in, 7);
  const std::string s8 = script(in, 8);
  const std::string s5 = script(in, 5);
  EXPECT_NE(std::string::npos, s7.find("\r\n,   5.7600000E+00 title 'Ee embarcada'\r\n"));
  EXPECT_NE(std::string::npos, s8.find("\r\n,   1.2500000E+01 title 'Dg (mm)' \\\r\n"
                                       ",   3.0000000E+01 title 'De embarcado (mm)'\r\n"));
  // clang-format off
  EXPECT_NE(std::string::npos,
            s5.find("\r\n,    1.013250000000000E+00 title 'Press\xE3" "o Ambiente'\r\n"));
  // clang-format on
}

// The trailing blanks and the folders, with either kind of slash, do not count towards the four
// characters. For "sub/abc" only "abc" is left to cut, which gives an empty stem; cutting the
// whole path first would have left "sub". A name of four characters or fewer gives an empty stem
// too.
TEST(PlotScripts, ImageStemDropsTheLastFourCharacters) {
  struct Case {
    const char* original;
    const char* stem;
  };
  // clang-format off
  const Case cases[] = {
      {"teste01.txt", "teste01"},
      {"registro", "regi"},      // no extension: four characters go all the same
      {"abcde", "a"},
      {"abcd", ""},
      {"abc", ""},
      {"", ""},
      {"dados.txt                                         ", "dados"},  // a 50-character field
      {"sub/reg.txt", "reg"},    // the images land in ./resultados/ all the same
      {"../../fora/reg.txt", "reg"},
      {"a\\b\\reg.txt", "reg"},
      {"sub/abc", ""},
      {"sub/", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.original);
    EXPECT_EQ(c.stem, image_stem(c.original));
  }
  // The same rule seen through whole scripts: "registro" loses "stro", and "abc" leaves nothing,
  // so the image is named by its suffix alone.
  Inputs in = example_inputs(1);
  in.original = "registro";
  EXPECT_NE(std::string::npos,
            script(in, 2).find("\r\nset out './resultados/regi_empuxo.png'\r\n"));
  EXPECT_NE(std::string::npos, script(in, 11).find("\r\nset out './resultados/regi_R.png'\r\n"));
  in.original = "abc";
  EXPECT_NE(std::string::npos, script(in, 3).find("\r\nset out './resultados/_fm.png'\r\n"));
}

// A run of apostrophes leaves the single-quoted string and is joined to it in double quotes, so a
// name can neither end the string early nor bring a doubled apostrophe that gnuplot misreads.
TEST(PlotScripts, ApostrophesAreJoinedInDoubleQuotes) {
  // Each of the three names reaches a different line of script 2: original the image, caso the
  // table, titulo the title. The title tries to close its string and add a system command; every
  // apostrophe in it must come out quoted, so that the command stays text.
  Inputs in = example_inputs(1);
  in.original = "d'agua.txt";
  in.caso = "caso ''B''";
  in.titulo = "'Motor d'Alva' ; system 'rm x' ; '";
  const std::string s = script(in, 2);
  EXPECT_NE(std::string::npos, s.find("\r\nset out './resultados/d'.\"'\".'agua_empuxo.png'\r\n"));
  EXPECT_NE(std::string::npos,
            s.find("\r\nset title ''.\"'\".'Motor d'.\"'\".'Alva'.\"'\".' ; system '.\"'\".'rm "
                   "x'.\"'\".' ; '.\"'\".'' \r\n"));
  // Two apostrophes in a row go into one double-quoted piece, not two.
  EXPECT_NE(std::string::npos, s.find("\r\nplot './resultados/caso '.\"''\".'B'.\"''\"."
                                      "'_saida_B.txt' using 1:2 title 'Empuxo total'\r\n"));
  struct Case {
    const char* text;
    const char* quoted;
  };
  // A backslash stays as it is, since single quotes keep it literal. The control characters need
  // double quotes, where gnuplot reads octal escapes: a line feed becomes \012 and byte 127
  // becomes \177.
  const Case cases[] = {
      {"", ""},
      {"Motor X", "Motor X"},
      {"'", "'.\"'\".'"},
      {"a''b", "a'.\"''\".'b"},
      {"a\\b", "a\\b"},
      {"a\nb", "a'.\"\\012\".'b"},
      {"\x7f", "'.\"\\177\".'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.quoted, gnuplot_quoted(c.text));
  }
  // The length is given because a string built from the literal alone would end at the NUL, which
  // must come out as a question mark.
  EXPECT_EQ("a?b", gnuplot_quoted(std::string("a\0b", 3)));
}

// The title as written in gnuplot's enhanced text: a backslash before each mark, once.
TEST(PlotScripts, TheTitleIsEscapedForEnhancedText) {
  struct Case {
    const char* title;
    const char* escaped;
  };
  // A mark that already has its backslash is left alone, so "ja\_escapado" does not gain a second
  // one.
  const Case cases[] = {
      {"Motor X", "Motor X"}, {"motor_x", "motor\\_x"},           {"a^2 {x}", "a\\^2 \\{x\\}"},
      {"@&~", "\\@\\&\\~"},   {"ja\\_escapado", "ja\\_escapado"}, {"_", "\\_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(c.escaped, enhanced_title(c.title));
  }
  Inputs in = example_inputs(1);
  // In the script the escaped title sits in single quotes, which keep the backslashes for the
  // enhanced text to read.
  in.titulo = "Motor_X {2}";
  EXPECT_NE(std::string::npos, script(in, 2).find("\r\nset title 'Motor\\_X \\{2\\}' \r\n"));
}

// The script number goes in without padding, so both one-digit and two-digit numbers are checked.
// The command has backslashes in the program's path but forward slashes in the script's.
TEST(PlotScripts, NamesAndCommandLines) {
  EXPECT_EQ("./gnu/korvel_curva_F-t2.gnu", plot_script_path(2));
  EXPECT_EQ("./gnu/korvel_curva_F-t11.gnu", plot_script_path(11));
  EXPECT_EQ(".\\gnuplot\\GNUPLOT.exe ./gnu/korvel_curva_F-t9.gnu", plotter_command(9));
  EXPECT_EQ(".\\gnuplot\\GNUPLOT.exe ./gnu/korvel_curva_F-t10.gnu", plotter_command(10));
}

}  // namespace

}  // namespace korvel
