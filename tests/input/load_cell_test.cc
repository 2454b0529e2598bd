#include "input/load_cell.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "support/case_folder.h"

namespace korvel {

namespace {

// A run whose record is entrada/registro.txt, read in a temporary folder.
class LoadCell : public ::testing::Test {
 protected:
  LoadCell() : here_(folder_) {
    run_.in.original = "registro.txt";
    run_.in.nmax = 1000;
    run_.in.w = 100;
    run_.in.Fzero = 0.5;
    run_.in.ti = -1;
    run_.in.tf = -1;
  }
  void record(const std::string& bytes) { folder_.write("entrada/registro.txt", bytes); }
  void count() { count_record(run_, log_, console_); }
  void count_and_read() {
    count();
    create_series(run_, log_);
    read_record(run_, log_);
  }
  std::vector<std::string> log_records() const { return records(log_.contents()); }
  // Reads a record that must fail, into a fresh run and log: the error it ends with and the last
  // record of the log.
  struct Failure {
    FileError error;
    std::string last_record;
  };
  Failure failed_reading(const std::string& bytes) {
    run_ = korvel::Run();
    run_.in.original = "registro.txt";
    run_.in.nmax = 100;
    run_.in.w = 100;
    record(bytes);
    Output log = Output::memory();
    try {
      count_record(run_, log, console_);
      create_series(run_, log);
      read_record(run_, log);
    } catch (const FileError& e) {
      return {e, records(log.contents()).back()};
    }
    ADD_FAILURE() << "no error";
    return {FileError("", 0, FileError::Kind::missing, ""), ""};
  }

  CaseFolder folder_;
  InFolder here_;
  korvel::Run run_;
  Output log_ = Output::memory();
  Output screen_ = Output::memory();
  std::istringstream keyboard_{"\n"};
  Console console_{screen_, keyboard_};
};

// clang-format off
const std::string kReadStart =
    " vai come\xE7" "ar o c\xE1" "lculo de tq, fm, dt, Ag e Ae\r\n"
    " Vai iniciar a leitura de t e F do arquivo original da c\xE9" "lula de carga\r\n"
    "  ponto    t (s)      F (N)\r\n";
const std::string kReadEnd =
    " Terminou a leitura de t e F do arquivo original da c\xE9" "lula de carga\r\n";
// clang-format on

TEST_F(LoadCell, CountsEveryLine) {
  // clang-format off
  struct Case { const char* bytes; int32_t nc; };
  const Case cases[] = {
      {"", 0},
      {"0 1", 1},                // the last line counts without its line end
      {"0 1\n", 1},
      {"0 1\r\n0 2\r\n", 2},
      {"0 1\n\n", 2},            // a trailing empty line is a line
      {"\n\n\n", 3},
      {"0 1\n\n0 2", 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    Output log = Output::memory();
    record(c.bytes);
    count_record(run_, log, console_);
    EXPECT_EQ(c.nc, run_.rec.nc);
    EXPECT_EQ(" Numero de linhas: " + std::string(11, ' ') + std::to_string(c.nc) + "\r\n",
              log.contents());
  }
}

std::string lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "0.001 12.5\r\n";
  return text;
}

TEST_F(LoadCell, StopsAtTheLineLimit) {
  struct Case {
    int lines;
    int32_t nmax;
  };
  const Case cases[] = {{1000, 1000}, {1001, 1000}, {0, 0}, {3, 0}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, nmax " + std::to_string(c.nmax));
    Output screen = Output::memory();
    std::istringstream keyboard("x\n\n");
    Console console{screen, keyboard};
    Output log = Output::memory();
    record(lines(c.lines));
    run_.in.nmax = c.nmax;
    EXPECT_THROW(count_record(run_, log, console), FatalStop);
    EXPECT_EQ(
        " ERRO\r\n"
        " Numero maximo de linhas atingido\r\n"
        " Sugestao: aumento o numero maximo de pontos para a curva de empuxo\r\n" +
            std::string(kPausePrompt) + "\r\n",
        screen.contents());
    EXPECT_EQ("", log.contents());
  }
}

TEST_F(LoadCell, ReadsUpToOneLineBelowTheLimit) {
  record(lines(1000));
  run_.in.nmax = 1001;
  count();
  EXPECT_EQ(1000, run_.rec.nc);
  EXPECT_EQ("", screen_.contents());
}

TEST_F(LoadCell, NegativeLimitCountsNothing) {
  record(lines(5));
  run_.in.nmax = -1;
  count_and_read();
  EXPECT_EQ(0, run_.rec.nc);
  EXPECT_EQ(0, run_.s.F.size());
  // clang-format off
  EXPECT_EQ(" Numero de linhas: " + std::string(11, ' ') + "0\r\n" +
                " Vai alocar mem\xF3" "ria para os vetores\r\n" + kReadStart + kReadEnd,
            log_.contents());
  // clang-format on
}

TEST_F(LoadCell, MissingRecordIsNotCreated) {
  run_.in.original = "nao_existe.txt";
  try {
    count();
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(FileError::Kind::missing, e.kind);
    EXPECT_EQ("./entrada/nao_existe.txt", e.path);
  }
  EXPECT_FALSE(folder_.exists("entrada/nao_existe.txt"));
  EXPECT_EQ("", log_.contents());
}

TEST_F(LoadCell, CreatesZeroSeries) {
  record(lines(3));
  count();
  create_series(run_, log_);
  const Samples& s = run_.s;
  for (const Series* x : {&s.t, &s.F, &s.fm, &s.P0, &s.c_inst, &s.FP, &s.FQML, &s.rq}) {
    ASSERT_EQ(3, x->size());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(0.0, (*x)(i));
  }
  // clang-format off
  EXPECT_EQ(0, s.Ii.size());  // made by the impulse phase
  EXPECT_EQ(" Vai alocar mem\xF3" "ria para os vetores", log_records().back());
  // clang-format on
}

TEST_F(LoadCell, ListsTimesFromTheSampleNumberAndAppliesTheThreshold) {
  // The file's own time stamps play no part; forces below Fzero become 0, Fzero itself stays.
  record("7.0 -3.0\r\n7.5,0.49\n9 0.5 comentario\r\n0 0.51");
  count_and_read();
  // clang-format off
  EXPECT_EQ(" Numero de linhas: " + std::string(11, ' ') + "4\r\n" +
                " Vai alocar mem\xF3" "ria para os vetores\r\n" + kReadStart +
                "    1      0.0000000  0.0000000E+00\r\n"
                "    2      0.0100000  0.0000000E+00\r\n"
                "    3      0.0200000  5.0000000E-01\r\n"
                "    4      0.0300000  5.1000000E-01\r\n" +
                kReadEnd,
            log_.contents());
  // clang-format on
  EXPECT_EQ(0.0, run_.s.F(1));
  EXPECT_EQ(0.0, run_.s.F(2));
  EXPECT_EQ(0.5, run_.s.F(3));
  EXPECT_EQ(0.51, run_.s.F(4));
  EXPECT_EQ(0.01, run_.rec.dt);
  EXPECT_EQ(2 * 0.01, run_.s.t(3));
}

TEST_F(LoadCell, FindsTheWindowOfTheCaseTimes) {
  // clang-format off
  struct Case { double ti, tf; int32_t i_ti, i_tf; };
  const Case cases[] = {
      {0.0, 0.04, 1, 5},
      {0.015, 0.02, 2, 3},  // the last sample with t <= ti, t(3) = 0.02 exactly
      {1.0, 1.0, 6, 6},     // beyond the record: the last sample
      {-0.5, 0.0, 0, 1},    // no sample gives a negative time
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ti) + " " + std::to_string(c.tf));
    run_ = korvel::Run();
    run_.in.original = "registro.txt";
    run_.in.nmax = 100;
    run_.in.w = 100;
    run_.in.ti = c.ti;
    run_.in.tf = c.tf;
    record(lines(6));
    count_and_read();
    EXPECT_EQ(c.i_ti, run_.win.i_ti);
    EXPECT_EQ(c.i_tf, run_.win.i_tf);
  }
}

TEST_F(LoadCell, ZeroFrequencyIsReadThrough) {
  // dt = 1/0 is infinite and every time 0 * inf is not a number; the window check comes later.
  record("0 12.5\n");
  run_.in.w = 0;
  count_and_read();
  EXPECT_EQ("    1            NaN  1.2500000E+01", log_records().end()[-2]);
}

TEST_F(LoadCell, ShortLineEndsTheReadingAndIsNamed) {
  // clang-format off
  struct Case { const char* bytes; long short_line; int rows; };
  const Case cases[] = {
      {"0 1\n\n0 2\n", 2, 2},   // a blank line: sample 2 takes the next line
      {"0 1\n0 2\n\n", 3, 2},   // a trailing empty line
      {"0 1\n5\n0 2\n0 3\n", 2, 3},  // a line of one number
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Failure f = failed_reading(c.bytes);
    const FileError& e = f.error;
    EXPECT_EQ(FileError::Kind::ended_early, e.kind);
    EXPECT_EQ("./entrada/registro.txt", e.path);
    EXPECT_NE(std::string::npos, e.note.find("linha " + std::to_string(c.short_line) + " "))
        << e.note;
    EXPECT_NE(std::string::npos, std::string(e.what()).find(e.note));
    EXPECT_EQ("    " + std::to_string(c.rows), f.last_record.substr(0, 5));
  }
}

TEST_F(LoadCell, UnreadableValueEndsTheReading) {
  // clang-format off
  struct Case { const char* bytes; long line; const char* text; std::string last_row; };
  const Case cases[] = {
      {"tempo forca\n0 1\n", 1, "tempo", "  ponto    t (s)      F (N)"},  // a header line
      {"0 1\n0 abc\n", 2, "abc", "    1      0.0000000  1.0000000E+00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Failure f = failed_reading(c.bytes);
    const FileError& e = f.error;
    EXPECT_EQ(FileError::Kind::unreadable, e.kind);
    EXPECT_EQ("./entrada/registro.txt", e.path);
    EXPECT_EQ(c.line, e.line);
    EXPECT_EQ(c.text, e.text);
    EXPECT_EQ(c.last_row, f.last_record);
  }
}

// Long records are read in chunks; a line that is not regular, in a late chunk, still belongs to
// the sample that one reader of the whole file gives it.
TEST_F(LoadCell, LongRecordsReadAsOneReaderWould) {
  constexpr int kLines = 200000;
  // Line i holds "i 0.25*i": a force tells which line it came from.
  const auto line = [](int i) {
    return std::to_string(i) + " " + std::to_string(0.25 * i) + "\r\n";
  };
  std::string head;  // lines 1..150000
  for (int i = 1; i <= 150000; ++i) head += line(i);
  std::string tail;  // lines 150002..200000
  for (int i = 150002; i <= kLines; ++i) tail += line(i);
  struct Case {
    const char* what;
    std::string line_150001;
    std::string after;  // after the last line
    double F_150001;
    double F_200000;
    std::string error;     // the note or text of the error it ends with, "" for none
    std::string last_row;  // the start of the last listing row (I5 of six digits: *****)
  };
  // clang-format off
  const Case cases[] = {
      {"regular", line(150001), "", 0.25 * 150001, 0.25 * kLines, "", "*****    199.9990000"},
      {"extra values", "150001 37.5 9 9 9\r\n", "", 37.5, 0.25 * kLines, "",
       "*****    199.9990000"},
      // One number: sample 150001 takes the stamp of the next line as its force, and every
      // later sample the line after its own, so the last one finds no line.
      {"one number", "7\r\n", line(kLines + 1), 150002, 0.25 * (kLines + 1),
       "a linha 150001 tem menos de dois numeros", "*****    199.9990000"},
      {"unreadable", "150001 abc\r\n", "", 0, 0, "abc", "*****    149.9990000"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run_ = korvel::Run();
    run_.in.original = "registro.txt";
    run_.in.nmax = kLines + 10;
    run_.in.w = 1000;
    run_.in.ti = 100.0;
    run_.in.tf = 150.0;
    record(head + c.line_150001 + tail + c.after);
    log_.reset();
    std::string error;
    try {
      count_and_read();
    } catch (const FileError& e) {
      error = e.what();
    }
    if (c.error.empty()) {
      EXPECT_EQ("", error);
      EXPECT_EQ(100001, run_.win.i_ti);  // t = 100 exactly
      EXPECT_EQ(150001, run_.win.i_tf);
      EXPECT_EQ(kReadEnd, log_records().back() + "\r\n");
    } else {
      EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    }
    EXPECT_EQ(0.25, run_.s.F(1));
    EXPECT_EQ(0.25 * 150000, run_.s.F(150000));
    if (c.F_150001 != 0) {
      EXPECT_EQ(c.F_150001, run_.s.F(150001));
      EXPECT_EQ(c.F_200000, run_.s.F(kLines));
      EXPECT_EQ(150000 * 0.001, run_.s.t(150001));
    }
    const std::vector<std::string> rows = log_records();
    const std::string last_row = c.error.empty() ? rows.end()[-2] : rows.back();
    EXPECT_EQ(c.last_row, last_row.substr(0, c.last_row.size()));
  }
}

TEST(CountLines, StopsAtTheLimit) {
  // clang-format off
  struct Case { const char* bytes; int32_t limit; int32_t want; };
  const Case cases[] = {
      {"a\nb\nc\n", 2, 2}, {"a\nb\nc", 3, 3}, {"a\nb\nc", 4, 3},
      {"a\nb\n", 0, 0},    {"a\nb\n", -3, 0}, {"", 5, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes) + " " + std::to_string(c.limit));
    EXPECT_EQ(c.want, count_lines(c.bytes, c.limit));
  }
  // Long texts are counted in blocks: line ends on both sides of a block border.
  for (const std::size_t n : {254u, 255u, 256u, 509u, 510u, 511u, 100000u}) {
    SCOPED_TRACE(n);
    const std::string text(n, '\n');
    EXPECT_EQ(static_cast<int32_t>(n), count_lines(text, 1 << 30));
    EXPECT_EQ(static_cast<int32_t>(n) + 1, count_lines(text + "x", 1 << 30));
    EXPECT_EQ(100, count_lines(text, 100));
  }
}

}  // namespace

}  // namespace korvel
