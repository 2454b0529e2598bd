// What an interrupted process leaves: a child process of the test, with the handler installed,
// opens outputs, notes a hidden folder and starts a process group, then gets a signal. Its hidden
// files and folder go, the earlier files keep their bytes, the group is ended, one line is
// printed, and the child dies of the same signal. A signal the process ignores stays ignored;
// a forked child forgets its parent's notes.

#include "core/interruption.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/output.h"
#include "support/case_folder.h"
#include "support/run_binary.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

struct Ending {
  int signal = 0;   // the signal that ended the child, 0 when it exited
  int status = -1;  // its exit status when it exited
  std::string err;  // its standard error
};

// Runs body in a child process whose working folder is dir, with its standard error in
// err.txt there; body gives the exit status.
template <class Body>
Ending in_child(const CaseFolder& dir, Body body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.root().c_str()) != 0) _exit(90);
    if (std::freopen("err.txt", "w", stderr) == nullptr) _exit(91);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Ending e;
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  if (WIFEXITED(status)) e.status = WEXITSTATUS(status);
  e.err = dir.read("err.txt");
  return e;
}

// A process group of its own that writes its pid to grupo.txt and sleeps; noted to be ended.
ChildToEnd start_group() {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execlp("sh", "sh", "-c", "echo $$ > grupo.txt; exec sleep 60", static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  for (int k = 0; k < 1000 && file_bytes("grupo.txt").empty(); ++k) usleep(10000);
  return ChildToEnd(pid, ChildToEnd::Kind::group);
}

TEST(Interruption, TheHiddenFilesGoTheEarlierOnesStayAndTheSignalEndsIt) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const CaseFolder dir = CaseFolder::bare();
    dir.write("relatorio.txt", "anterior\r\n");
    const Ending e = in_child(dir, [sig] {
      install_interruption_handler();
      Output open = Output::file("relatorio.txt");  // half-written when the signal comes
      open.append("meio");
      open.end_record();
      open.flush();
      Output done = Output::file("pronto.txt");  // whole before it
      done.append("novo");
      done.end_record();
      done.close();
      const HiddenPath folder(".desenho", HiddenPath::Kind::folder);
      const HiddenPath inner(".desenho/resultados", HiddenPath::Kind::folder);
      const HiddenPath image(".desenho/resultados/x.png", HiddenPath::Kind::file);
      fs::create_directories(".desenho/resultados");
      write_file(".desenho/resultados/x.png", "meia imagem");
      const ChildToEnd group = start_group();
      raise(sig);
      return 0;  // not reached
    });
    EXPECT_EQ(sig, e.signal);
    EXPECT_EQ(kInterruptedLine, e.err);
    EXPECT_EQ((std::vector<std::string>{"err.txt", "grupo.txt", "pronto.txt", "relatorio.txt"}),
              names_in(dir.root()));
    EXPECT_EQ("anterior\r\n", dir.read("relatorio.txt"));
    EXPECT_EQ("novo\r\n", dir.read("pronto.txt"));
    const std::string pid = dir.read("grupo.txt");
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(process_ended(pid.substr(0, pid.find('\n'))));
  }
}

// Where the signal was ignored before (nohup, a background job of a script), it stays ignored:
// the process goes on and closes its file.
TEST(Interruption, AnIgnoredSignalStaysIgnored) {
  const CaseFolder dir = CaseFolder::bare();
  const Ending e = in_child(dir, [] {
    signal(SIGINT, SIG_IGN);
    install_interruption_handler();
    Output out = Output::file("a.txt");
    out.append("inteiro");
    out.end_record();
    raise(SIGINT);
    out.close();
    return 7;
  });
  EXPECT_EQ(0, e.signal);
  EXPECT_EQ(7, e.status);
  EXPECT_EQ("", e.err);
  EXPECT_EQ("inteiro\r\n", dir.read("a.txt"));
}

// A child made by fork() removes none of its parent's files and, quiet, prints no line; what it
// notes itself it removes.
TEST(Interruption, AForkedChildForgetsItsParentsNotes) {
  const CaseFolder dir = CaseFolder::bare();
  const Ending e = in_child(dir, [] {
    install_interruption_handler();
    write_file(".do_pai", "pai");
    const HiddenPath parents(".do_pai", HiddenPath::Kind::file);
    const pid_t pid = fork();
    if (pid == 0) {
      forget_inherited_notes(true);
      write_file(".do_filho", "filho");
      const HiddenPath own(".do_filho", HiddenPath::Kind::file);
      raise(SIGTERM);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : 1;
  });
  EXPECT_EQ(0, e.status);
  EXPECT_EQ("", e.err);
  EXPECT_TRUE(dir.exists(".do_pai"));
  EXPECT_FALSE(dir.exists(".do_filho"));
}

// A note lasts as long as its object, moves with it, and a path too long for a slot is not
// noted.
TEST(Interruption, NotesLastAsLongAsTheirObjects) {
  const auto noted = [](const std::string& path) {
    return noted_paths().find("\n" + path + "\n") != std::string::npos ||
           noted_paths().rfind(path + "\n", 0) == 0;
  };
  {
    HiddenPath a("./resultados/.a.parcial", HiddenPath::Kind::file);
    HiddenPath b(".b", HiddenPath::Kind::folder);
    EXPECT_TRUE(noted("./resultados/.a.parcial"));
    EXPECT_TRUE(noted(".b"));
    HiddenPath moved = std::move(a);
    EXPECT_TRUE(moved.noted());
    EXPECT_FALSE(a.noted());
    b.release();
    EXPECT_TRUE(noted("./resultados/.a.parcial"));
    EXPECT_FALSE(noted(".b"));
    const HiddenPath too_long(std::string(5000, 'x'), HiddenPath::Kind::file);
    EXPECT_FALSE(too_long.noted());
  }
  EXPECT_FALSE(noted("./resultados/.a.parcial"));
}

}  // namespace

}  // namespace korvel
