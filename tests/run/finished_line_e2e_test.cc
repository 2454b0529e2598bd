// The line a complete run ends with on a terminal, with the real binary on a pseudo-terminal:
// exactly one line more than the same run writes into a pipe, which stays as it always was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// Runs korvel in dir with its standard output on a pseudo-terminal that passes every byte as
// it is (raw), standard input empty; out holds what the terminal got.
RunResult run_korvel_on_terminal(const fs::path& dir, const std::string& args = "") {
  RunResult r;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return r;
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return r;
  termios mode;
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  const char* wrapper = std::getenv("KORVEL_TEST_WRAPPER");
  const fs::path err = dir / ".stderr";
  const std::string command = "cd '" + dir.string() + "' && exec " + (wrapper ? wrapper : "") +
                              " '" KORVEL_BINARY "' " + args + " </dev/null 2>'" + err.string() +
                              "'";
  const pid_t child = fork();
  if (child == 0) {
    dup2(slave, STDOUT_FILENO);
    close(slave);
    close(master);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(slave);
  char block[4096];
  for (;;) {  // until the child's end closes the terminal (EIO)
    const ssize_t n = read(master, block, sizeof block);
    if (n > 0) {
      r.out.append(block, static_cast<std::size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      break;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.err = file_bytes(err);
  fs::remove(err);
  return r;
}

// A constant 1000 N from t = 0.20 s to 1.00 s at 100 Hz, zero around it, the window given (no
// console output of its own). By hand: the whole curve runs from the zero at 0.19 s to the zero
// at 1.01 s, 810 N.s; the 5 % crossings lie at 0.1905 s and 1.0095 s, 0.819 s apart, with
// 809.975 N.s between them: 988.98 N on average, class J (640 to 1280 N.s).
void write_flat_case(const fs::path& root) {
  CaseFolder scratch;
  CaseInputs in;
  in.ti = "0.2";
  scratch.write_inputs(in);
  std::string record;
  for (int i = 0; i < 150; ++i)
    record += std::to_string(i / 100.0) + (i >= 20 && i <= 100 ? " 1000.0\n" : " 0.0\n");
  scratch.write("entrada/registro.txt", record);
  copy_tree(scratch.root(), root);
}

TEST(TerminalLine, OnATerminalOneLineMore) {
  CaseFolder parent = CaseFolder::bare();
  write_flat_case(parent.at("ensaio"));
  const RunResult piped = run_korvel_in(parent.root(), "ensaio");
  ASSERT_EQ(0, piped.status) << piped.err;
  EXPECT_EQ("", piped.out);
  const RunResult tty = run_korvel_on_terminal(parent.root(), "ensaio");
  ASSERT_EQ(0, tty.status) << tty.err;
  EXPECT_EQ(
      "Motor 810J989: impulso total 810 N.s, empuxo maximo 1000 N, tempo de queima 0.819 s; "
      "relatorios em ensaio/resultados/\r\n",
      tty.out);
  EXPECT_EQ("", tty.err);
}

// With the automatic definition the console has its table; the terminal gets the same bytes,
// then the line.
TEST(TerminalLine, AfterTheConsoleOutputOfTheRun) {
  const DemoFolder demo;
  const RunResult piped = run_korvel_in(demo.root());
  ASSERT_EQ(0, piped.status) << piped.err;
  ASSERT_FALSE(piped.out.empty());
  const RunResult tty = run_korvel_on_terminal(demo.root());
  ASSERT_EQ(0, tty.status) << tty.err;
  ASSERT_GT(tty.out.size(), piped.out.size());
  EXPECT_EQ(piped.out, tty.out.substr(0, piped.out.size()));
  const std::string last = tty.out.substr(piped.out.size());
  EXPECT_EQ(0u, last.rfind("Motor ", 0)) << last;
  EXPECT_EQ(last.size() - 2, last.find("\r\n")) << last;  // one line
  EXPECT_NE(std::string::npos, last.find("; relatorios em resultados/\r\n")) << last;
}

TEST(TerminalLine, NotAfterARunThatFailed) {
  CaseFolder parent = CaseFolder::bare();
  const RunResult tty = run_korvel_on_terminal(parent.root(), "nenhuma");
  EXPECT_EQ(1, tty.status);
  EXPECT_EQ("", tty.out);
  EXPECT_NE(std::string::npos, tty.err.find("nenhuma")) << tty.err;
}

}  // namespace

}  // namespace korvel
