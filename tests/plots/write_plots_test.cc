// The plot phase with the process starter replaced: which programs it starts, in which order,
// with complete scripts on disk, and the warnings when no plotter can be started or an image is
// not drawn; the real child processes with their time limit; and the real gnuplot on a small
// table with hostile texts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/interruption.h"
#include "plot_support.h"
#include "plots/plot_scripts.h"
#include "plots/plots.h"
#include "plots/run_command.h"
#include "support/run_binary.h"
#include "support/tiny_png.h"
#include "table_rows.h"
#include "text/layout.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

using Argv = std::vector<std::string>;

struct Call {
  Argv argv;
  double time_limit;
  std::string script;  // the script file named by the last argument, as it stood at the call
  std::string folder;  // the working folder it was started in
  std::string table;   // the table the script plots, as the plotter finds it there
};
// The calls, from the threads that draw side by side: the threads touch the list only under the
// lock, and a call is handed back as a copy, since another thread's push may move the elements.
std::mutex calls_lock;
std::vector<Call> calls;

// The image that the script names on its "set out" line.
std::string image_of(const std::string& script) {
  const std::size_t from = script.find("set out '") + 9;
  return script.substr(from, script.find('\'', from) - from);
}

// The table that the script's first plot line names.
std::string table_of(const std::string& script) {
  const std::size_t from = script.find("plot '");
  if (from == std::string::npos) return "";
  return script.substr(from + 6, script.find('\'', from + 6) - from - 6);
}

// A path of the command line as the plotter, started in folder, sees it.
fs::path seen_from(const std::string& folder, const std::string& path) {
  return folder.empty() ? fs::path(path) : fs::path(folder) / path;
}

Call note(const Argv& argv, double time_limit, const std::string& folder, bool read) {
  const std::string script = read ? file_bytes(seen_from(folder, argv.back())) : "";
  const std::string table =
      table_of(script).empty() ? "" : file_bytes(seen_from(folder, table_of(script)));
  const std::lock_guard<std::mutex> lock(calls_lock);
  calls.push_back({argv, time_limit, script, folder, table});
  return calls.back();  // a copy, made under the lock
}

// The script number of a call, from the name of its script.
int number_of(const Call& c) {
  const std::string& s = c.argv.back();
  const std::size_t at = s.find("F-t") + 3;
  return std::stoi(s.substr(at, s.size() - 4 - at));
}

// The calls in the order of the scripts.
std::vector<Call> by_script() {
  std::vector<Call> sorted = calls;
  std::sort(sorted.begin(), sorted.end(),
            [](const Call& a, const Call& b) { return number_of(a) < number_of(b); });
  return sorted;
}

// Writes the image the call's script names, when there is a script.
void draw(const Call& c, const std::string& bytes) {
  if (!c.script.empty()) write_file(seen_from(c.folder, image_of(c.script)), bytes);
}

ProcessResult record(const Argv& argv, double time_limit, const std::string& folder) {
  draw(note(argv, time_limit, folder, true), tiny_png("png"));
  return {true, 0, false, ""};
}

ProcessResult fail(const Argv& argv, double time_limit, const std::string& folder) {
  note(argv, time_limit, folder, false);
  return {false, -1, false, argv[0] + ": nao existe"};
}

ProcessResult exits_with_7(const Argv& argv, double time_limit, const std::string& folder) {
  draw(note(argv, time_limit, folder, true), "half");
  return {true, 7, false, ""};
}

ProcessResult hangs(const Argv& argv, double time_limit, const std::string& folder) {
  draw(note(argv, time_limit, folder, true), "half");
  return {true, 128 + 9, true, ""};
}

ProcessResult draws_nothing(const Argv& argv, double time_limit, const std::string& folder) {
  note(argv, time_limit, folder, false);
  return {true, 0, false, ""};
}

ProcessResult draws_empty_images(const Argv& argv, double time_limit, const std::string& folder) {
  draw(note(argv, time_limit, folder, true), "");
  return {true, 0, false, ""};
}

// A working folder with gnu/ and resultados/, entered for the test.
class PlotFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    fs::create_directories(dir_.root() / "gnu");
    fs::create_directories(dir_.root() / "resultados");
    old_ = fs::current_path();
    fs::current_path(dir_.root());
    run_.in.original = "teste01.txt";
    run_.in.caso = "ensaio3";
    run_.in.titulo = "Motor X";
    run_.in.expansao = 2;
    run_.in.Dg = 0.01;
    run_.in.De = 0.02;
    run_.in.pa = 101325;
  }
  void TearDown() override {
    set_process_starter(start_process);
    fs::current_path(old_);
  }
  std::string script_text(int k) const {
    Output out = Output::memory();
    write_plot_script(out, run_.in, k);
    return out.contents();
  }

  CaseFolder dir_ = CaseFolder::bare();
  fs::path old_;
  korvel::Run run_;
  Output log_ = Output::memory();
};

std::string script_arg(int k) { return "./gnu/korvel_curva_F-t" + std::to_string(k) + ".gnu"; }

// clang-format off
const std::string kPlotMessage = " vai come\xE7" "ar a gerar o gr\xE1" "fico de F-t.gnu\r\n";
// clang-format on

// Each plotter runs in a hidden folder of its own, where the script's relative paths find the
// script and the table and put the image; the image then takes its name in ./resultados/, and
// the hidden folders go.
TEST_F(PlotFolder, EachCompleteScriptGoesToGnuplotOnThePath) {
  write_file("resultados/ensaio3_saida_B.txt", "a table\r\n");
  set_process_starter(record);
  testing::internal::CaptureStderr();
  write_plots(run_, log_);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(kPlotMessage, log_.contents());
  ASSERT_EQ(10u, calls.size());
  const std::vector<Call> sorted = by_script();
  for (int k = 2; k <= 11; ++k) {
    SCOPED_TRACE(k);
    const Call& c = sorted[static_cast<std::size_t>(k - 2)];
    EXPECT_EQ((Argv{"gnuplot", script_arg(k)}), c.argv);
    EXPECT_EQ(300, c.time_limit);
    EXPECT_EQ(script_text(k), c.script);  // closed before the plotter starts
    EXPECT_EQ(script_text(k), file_bytes(script_arg(k)));
    EXPECT_EQ("a table\r\n", c.table);
    const std::string image = image_of(c.script);
    const fs::path hidden =
        fs::path(image).parent_path() / ("." + fs::path(image).filename().string() + ".desenho");
    EXPECT_EQ((fs::current_path() / hidden).lexically_normal(),
              fs::path(c.folder).lexically_normal());
    EXPECT_EQ(tiny_png("png"), file_bytes(image));
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator("resultados")) {
    left.push_back(e.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"ensaio3_saida_B.txt", "teste01_Cf.png", "teste01_Ds.png",
                                      "teste01_Ee.png", "teste01_R.png", "teste01_T0.png",
                                      "teste01_c.png", "teste01_empuxo.png", "teste01_fm.png",
                                      "teste01_gamma.png", "teste01_p0.png"}),
            left);
  EXPECT_EQ("", noted_paths());
}

// What the stand-in plotter of a reduced table prints as the plot area: 13 columns over 1.3 s,
// so that the time t falls in column floor(10 t + 0.5); or nothing.
std::mutex area_lock;
std::string area_text;

// The first run of a plot (its script and the commands that print the plot area) prints the
// area; either run draws the image.
ProcessResult probes(const Argv& argv, double time_limit, const std::string& folder) {
  const bool first = argv.size() == 3;
  Call c = note(first ? Argv(argv.begin(), argv.end() - 1) : argv, time_limit, folder, true);
  if (first) {
    const std::lock_guard<std::mutex> lock(area_lock);
    if (!area_text.empty()) write_file(seen_from(folder, "korvel_area.txt"), area_text);
  }
  draw(c, tiny_png("png"));
  return {true, 0, false, ""};
}

// A table of 1,300 rows at 1 ms, every value 1 but a spike of one sample at row 500; with the
// area above, the columns' edges fall on the rows 50, 150, ... 1250, whose times are the edges
// themselves (kept alone); every column keeps its first and last row, and the spike's its
// spike.
TEST_F(PlotFolder, ALargeTableIsDrawnFromTheRowsOfItsPixelColumns) {
  std::string head = "#\r\n#  Caso   = ensaio3\r\n#  t[s]\r\n";
  std::vector<std::string> rows;
  for (int i = 0; i < 1300; ++i) rows.push_back(table_row(0.001 * i, i == 500 ? 9 : 1, 1));
  std::string whole = head;
  for (const std::string& r : rows) whole += r;
  write_file("resultados/ensaio3_saida_B.txt", whole);
  run_.win.i_ti = 0;
  run_.win.i_tf = 1300;
  std::string extremes = head + rows[0] + rows[500] + rows[1299];
  std::string reduced = head;
  for (int i = 0; i < 1300; ++i) {
    const bool edge = i % 100 == 50;
    const bool first = i == 0 || (i % 100 == 51);
    const bool last = i == 1299 || (i % 100 == 49);
    if (edge || first || last || i == 500) reduced += rows[static_cast<std::size_t>(i)];
  }
  struct Case {
    const char* what;
    const char* area;
    const std::string* final_table;  // the table of the second run
  };
  const Case cases[] = {
      {"the area printed", "0 13 0 1.3\n", &reduced},
      {"no area printed: the whole table", "", &whole},
  };
  setenv("KORVEL_REDUCAO", "1280", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    area_text = c.area;
    set_process_starter(probes);
    testing::internal::CaptureStderr();
    write_plots(run_, log_);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    ASSERT_EQ(20u, calls.size());
    for (int k = 2; k <= 11; ++k) {
      SCOPED_TRACE(k);
      std::vector<Call> runs;
      for (const Call& call : calls) {
        if (number_of(call) == k) runs.push_back(call);
      }
      ASSERT_EQ(2u, runs.size());
      // The spike is in column 2 alone: the plots of other columns see only the first and last
      // rows as extremes, and every value of theirs is 1.
      const bool thrust = k == 2;
      std::string other_extremes = head + rows[0] + rows[1299];
      EXPECT_EQ(thrust ? extremes : other_extremes, runs[0].table);
      std::string other_reduced = head;
      if (c.final_table == &reduced) {
        for (int i = 0; i < 1300; ++i) {
          const bool keep = i % 100 == 50 || i == 0 || i % 100 == 51 || i == 1299 || i % 100 == 49;
          if (keep) other_reduced += rows[static_cast<std::size_t>(i)];
        }
      } else {
        other_reduced = whole;
      }
      EXPECT_EQ(thrust ? *c.final_table : other_reduced, runs[1].table);
      EXPECT_EQ((Argv{"gnuplot", script_arg(k)}), runs[1].argv);
      EXPECT_EQ(tiny_png("png"), file_bytes(image_of(runs[1].script)));
    }
    EXPECT_EQ("", noted_paths());
    EXPECT_EQ(whole, file_bytes("resultados/ensaio3_saida_B.txt"));
  }
  unsetenv("KORVEL_REDUCAO");
}

// A first run that outlives its time limit ends the plot there: one warning per image, no
// second run, and the earlier images stay.
ProcessResult probe_hangs(const Argv& argv, double time_limit, const std::string& folder) {
  note(argv.size() == 3 ? Argv(argv.begin(), argv.end() - 1) : argv, time_limit, folder, true);
  return {true, 128 + 9, argv.size() == 3, ""};
}

TEST_F(PlotFolder, AFirstRunOutOfTimeEndsThePlot) {
  std::string whole = "#\r\n";
  for (int i = 0; i < 1300; ++i) whole += table_row(0.001 * i, i % 7, 1);
  write_file("resultados/ensaio3_saida_B.txt", whole);
  write_file("resultados/teste01_fm.png", "earlier");
  run_.win.i_ti = 0;
  run_.win.i_tf = 1300;
  setenv("KORVEL_REDUCAO", "1280", 1);
  set_process_starter(probe_hangs);
  testing::internal::CaptureStderr();
  write_plots(run_, log_);
  const std::string err = testing::internal::GetCapturedStderr();
  unsetenv("KORVEL_REDUCAO");
  EXPECT_EQ(10u, calls.size());
  EXPECT_NE(err.find("AVISO: o grafico ./resultados/teste01_fm.png nao foi desenhado (o gnuplot "
                     "nao terminou em 300 s e foi encerrado)"),
            std::string::npos);
  EXPECT_EQ(10, std::count(err.begin(), err.end(), '\n'));
  EXPECT_EQ("earlier", file_bytes("resultados/teste01_fm.png"));
  EXPECT_EQ("", noted_paths());
}

// A plotter in the data folder is never started: only the one named, or gnuplot on the PATH.
TEST_F(PlotFolder, TheNamedPlotterAndItsTimeLimit) {
  fs::create_directories("gnuplot");
  write_file("gnuplot/GNUPLOT.exe", "#!/bin/sh\n");
  fs::permissions("gnuplot/GNUPLOT.exe", fs::perms::owner_all);
  set_process_starter(record);
  write_plots(run_, log_, {"/opt/gp/bin/gnuplot", 2.5});
  ASSERT_EQ(10u, calls.size());
  for (const Call& c : calls) {
    EXPECT_EQ("/opt/gp/bin/gnuplot", c.argv[0]);
    EXPECT_EQ(2.5, c.time_limit);
  }
}

TEST_F(PlotFolder, NoPlotterGivesOneWarningAndAllScripts) {
  set_process_starter(fail);
  testing::internal::CaptureStderr();
  write_plots(run_, log_);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(10u, calls.size());  // every script is still tried
  const std::string warning = "AVISO: os graficos nao foram desenhados (gnuplot: nao existe)";
  EXPECT_EQ(warning + "\n", err);
  EXPECT_EQ(kPlotMessage + " " + warning + "\r\n", log_.contents());
  for (int k = 2; k <= 11; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(script_text(k), file_bytes(script_arg(k)));
  }
}

// A plotter that fails, hangs or leaves no image gives one warning per image, on the console and
// in the log, and the images of an earlier run stay as they were (what a failed plotter began
// is never put in their place).
TEST_F(PlotFolder, EveryImageNotDrawnGetsItsWarning) {
  struct Case {
    ProcessStarter starter;
    const char* why;
  };
  const Case cases[] = {
      {exits_with_7, "o gnuplot terminou com o codigo 7"},
      {hangs, "o gnuplot nao terminou em 300 s e foi encerrado"},
      {draws_nothing, "a imagem nao foi criada"},
      {draws_empty_images, "a imagem esta vazia"},
  };
  const char* const suffixes[] = {"_empuxo.png", "_fm.png", "_c.png",     "_p0.png", "_Cf.png",
                                  "_Ee.png",     "_Ds.png", "_gamma.png", "_T0.png", "_R.png"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    calls.clear();
    log_.reset();
    for (const char* suffix : suffixes) {
      write_file(std::string("resultados/teste01") + suffix, std::string("earlier") + suffix);
    }
    set_process_starter(c.starter);
    testing::internal::CaptureStderr();
    write_plots(run_, log_);
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* suffix : suffixes) {
      EXPECT_EQ(std::string("earlier") + suffix,
                file_bytes(std::string("resultados/teste01") + suffix));
    }
    EXPECT_EQ(10, std::distance(fs::directory_iterator("resultados"), fs::directory_iterator()));
    std::string want_err, want_log = kPlotMessage;
    for (const char* suffix : suffixes) {
      const std::string line = std::string("AVISO: o grafico ./resultados/teste01") + suffix +
                               " nao foi desenhado (" + c.why + ")";
      want_err += line + "\n";
      want_log += " " + line + "\r\n";
    }
    EXPECT_EQ(want_err, err);
    EXPECT_EQ(want_log, log_.contents());
    EXPECT_EQ(10u, calls.size());
  }
}

TEST_F(PlotFolder, RunCommandSplitsTheLineAndGivesBackTheExitCode) {
  set_process_starter(exits_with_7);
  const ProcessResult r = run_command(".\\gnuplot\\GNUPLOT.exe  ./gnu/a\\b.gnu   ", {});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(7, r.exit_code);
  EXPECT_EQ("", r.why);
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ((Argv{"gnuplot", "./gnu/a/b.gnu"}), calls[0].argv);
  set_process_starter(fail);
  const ProcessResult empty = run_command("   ", {});
  EXPECT_FALSE(empty.started);
  EXPECT_FALSE(empty.why.empty());
  EXPECT_EQ(1u, calls.size());
}

TEST(StartProcess, WaitsAndGivesBackTheExitCode) {
  const ProcessResult r = start_process({"sh", "-c", "exit 3"}, 300);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(3, r.exit_code);
  EXPECT_FALSE(r.timed_out);
  const ProcessResult killed = start_process({"sh", "-c", "kill -9 $$"}, 300);
  EXPECT_TRUE(killed.started);
  EXPECT_EQ(128 + 9, killed.exit_code);
  const ProcessResult missing = start_process({"./no/such/program", "x"}, 300);
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(0u, missing.why.find("./no/such/program: "));
  const ProcessResult not_on_path = start_process({"no-such-program-korvel", "x"}, 300);
  EXPECT_FALSE(not_on_path.started);
  EXPECT_EQ("no-such-program-korvel: nao existe", not_on_path.why);
}

// A child that outlives the limit is ended with the processes it started. The signal takes a
// moment to land on a loaded machine, so the grandchild is watched for a while (a generous wait,
// not a measure of speed).
TEST(StartProcess, EndsAChildThatOutlivesItsTimeLimit) {
  const CaseFolder dir = CaseFolder::bare();
  const std::string pid_file = dir.at("pid").string();
  const ProcessResult r =
      start_process({"sh", "-c", "sleep 60 & echo $! > '" + pid_file + "'; wait"}, 1.0);
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(128 + 9, r.exit_code);
  const std::string pid = file_bytes(pid_file);
  ASSERT_FALSE(pid.empty());
  const std::string stat_file = "/proc/" + pid.substr(0, pid.find('\n')) + "/stat";
  // Gone, or a zombie waiting for the process that adopted it.
  auto ended = [&stat_file] {
    const std::string stat = file_bytes(stat_file);
    return stat.empty() || stat.find(") Z ") != std::string::npos;
  };
  for (int k = 0; k < 200 && !ended(); ++k) ::usleep(50000);
  EXPECT_TRUE(ended()) << file_bytes(stat_file);
}

// A few rows in the layout of the time-series table, enough for every plot to draw a curve.
void write_small_table(const std::string& path) {
  static const Layout row("(F12.7,50(1P,E15.6))");
  Output out = Output::file(path);
  write_record(out, Layout("('#',T4,'t[s]')"), {});
  for (int i = 1; i <= 50; ++i) {
    const double t = 0.01 * i;
    const double F = 100 + i;
    write_record(out, row,
                 {t, F, 50.0, 2000.0, 40.0, 10.0, F - 10, 1800.0, 200.0, 1.3, 4.0 + t, 12.0 + t,
                  1.0, 1.2 - t / 10, 1600.0 + i, 300.0 - i, 0.0});
  }
  out.close();
}

// Hostile texts in the title, the case name and the record name: the real gnuplot draws every
// image, in ./resultados/.
TEST_F(PlotFolder, RealGnuplotDrawsTenImagesWhateverTheTexts) {
  if (!gnuplot_on_path()) GTEST_SKIP() << "gnuplot is not installed: no image can be drawn";
  struct Case {
    const char* titulo;
    const char* caso;
    const char* original;
    const char* stem;
  };
  // clang-format off
  const Case cases[] = {
      {"Motor X", "ensaio3", "teste01.txt", "teste01"},
      {"Motor ''A'' teste", "ensaio''3", "d''agua.txt", "d''agua"},
      {"'comeca com apostrofo", "'c", "'r.txt", "'r"},
      {"termina com apostrofo'", "c'", "r'.txt", "r'"},
      {"''", "'", "''''.txt", "''''"},
      {"a\\b `echo x` @m \"q\" ; # \xE9\xE7\r fim", "caso ; #", "sub/reg.txt", "reg"},
      {"", "fora", "../../fora/reg.txt", "reg"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titulo);
    run_.in.titulo = c.titulo;
    run_.in.caso = c.caso;
    run_.in.original = c.original;
    write_small_table("resultados/" + std::string(c.caso) + "_saida_B.txt");
    testing::internal::CaptureStderr();
    write_plots(run_, log_);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, err.find("AVISO")) << err;
    for (const char* suffix : kImageSuffixes) {
      SCOPED_TRACE(suffix);
      const PngInfo png = png_info(fs::path("resultados") / (std::string(c.stem) + suffix));
      EXPECT_TRUE(png.valid);
      EXPECT_EQ(1280u, png.width);
      EXPECT_EQ(720u, png.height);
    }
  }
  EXPECT_FALSE(fs::exists(dir_.root().parent_path() / "fora"));
}

// The invariant of the quoting, checked with gnuplot itself: it reads back every text as it is.
TEST_F(PlotFolder, GnuplotReadsEveryQuotedTextBack) {
  if (!gnuplot_on_path()) GTEST_SKIP() << "gnuplot is not installed";
  // clang-format off
  const std::string texts[] = {
      "", "'", "''", "'''", "a'", "'a", "a''b", "a'''b'", "''x''y''", "a\\b\\", "`echo x` @m",
      "\"q\"", "\xE9 ; #", "a\tb\rc", "a\nb", "x\x01y\x7f"};
  // clang-format on
  Output script = Output::file("print.gnu");
  write_record(script, Layout("(A)"), {"set print 'printed.txt'"});
  for (const std::string& t : texts) {
    write_record(script, Layout("('print ''',A,'''.''|''')"), {gnuplot_quoted(t)});
  }
  script.close();
  ASSERT_EQ(0, std::system("gnuplot print.gnu"));
  std::string want;
  for (const std::string& t : texts) want += t + "|\n";
  EXPECT_EQ(want, file_bytes("printed.txt"));
}

}  // namespace

}  // namespace korvel
