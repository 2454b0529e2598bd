// A program started as a child (a plotter): found as the shell finds it, in its working folder,
// in a process group of its own, with the signals as the starting thread has them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform.h"
#include "support/case_folder.h"

#ifndef _WIN32
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvel {

namespace {

#ifndef _WIN32

namespace fs = std::filesystem;

struct Ran {
  bool started = false;
  int exit_code = -1;
  std::string why;
};

Ran run(const std::vector<std::string>& argv, const std::string& folder = {}) {
  platform::ChildRequest request;
  request.kind = platform::ChildKind::program;
  request.argv = argv;
  request.folder = folder;
  platform::Child child;
  Ran r;
  r.started = platform::start_child(request, child, r.why);
  if (!r.started) return r;
  bool timed_out = false;
  bool missing = false;
  r.exit_code = platform::wait_child(child, 300, timed_out, missing);
  return r;
}

// An executable file (mode 0755) or one that may not be run (0644).
void write_program(const fs::path& p, const std::string& text, bool executable) {
  write_file(p, text);
  ::chmod(p.c_str(), executable ? 0755 : 0644);
}

// PATH for the life of the object.
class OnPath {
 public:
  explicit OnPath(const std::string& path) {
    const char* old = ::getenv("PATH");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~OnPath() {
    if (had_) {
      ::setenv("PATH", old_.c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  OnPath(const OnPath&) = delete;
  OnPath& operator=(const OnPath&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// The PATH's folders in their order: a file there that may not be run is passed over for the
// next one; a name found only so cannot be run (execvp's rule); a folder without it is skipped.
TEST(ChildProgram, FoundInTheFoldersOfThePathInTheirOrder) {
  const CaseFolder dir({"vazia", "proibida", "boa"});
  write_program(dir.at("proibida/plotter"), "#!/bin/sh\nexit 4\n", false);
  write_program(dir.at("boa/plotter"), "#!/bin/sh\nexit 6\n", true);
  const std::string empty = dir.at("vazia").string();
  const std::string denied = dir.at("proibida").string();
  const std::string good = dir.at("boa").string();
  {
    const OnPath path(empty + ":" + denied + ":" + good);
    const Ran r = run({"plotter"});
    EXPECT_TRUE(r.started) << r.why;
    EXPECT_EQ(6, r.exit_code);
  }
  {
    const OnPath path(empty + ":" + denied);
    const Ran r = run({"plotter"});
    EXPECT_FALSE(r.started);
    EXPECT_EQ("sem permissao", r.why);
  }
  {
    const OnPath path(empty);
    const Ran r = run({"plotter"});
    EXPECT_FALSE(r.started);
    EXPECT_EQ("nao existe", r.why);
  }
}

// A program without its first line (#!) is run by /bin/sh with its arguments; a relative name
// is found from the working folder it is given, where it runs.
TEST(ChildProgram, AFileWithoutItsInterpreterRunsInTheShellInItsFolder) {
  const CaseFolder dir({"gnu"});
  write_program(dir.at("gnu/sem_linha"), "pwd > aqui.txt\nexit $(($1 + $2))\n", true);
  const Ran r = run({"./sem_linha", "3", "4"}, dir.at("gnu").string());
  EXPECT_TRUE(r.started) << r.why;
  EXPECT_EQ(7, r.exit_code);
  EXPECT_EQ(fs::canonical(dir.at("gnu")).string() + "\n", file_bytes(dir.at("gnu/aqui.txt")));
  const Ran absent = run({"./sem_linha"}, dir.root().string());
  EXPECT_FALSE(absent.started);
  EXPECT_EQ("nao existe", absent.why);
}

// The child leads a process group of its own (the time limit ends the group), and a signal the
// starting thread does not block reaches it; one it blocks stays blocked, one ignored stays so.
TEST(ChildProgram, ItsOwnGroupAndTheSignalsOfTheStartingThread) {
  const CaseFolder dir = CaseFolder::bare();
  const Ran group =
      run({"sh", "-c", "[ \"$(cut -d ' ' -f 5 /proc/$$/stat)\" = $$ ] && exit 3; exit 9"});
  EXPECT_TRUE(group.started) << group.why;
  EXPECT_EQ(3, group.exit_code);

  const Ran ended = run({"sh", "-c", "kill -TERM $$; exit 5"});
  EXPECT_EQ(128 + SIGTERM, ended.exit_code);

  sigset_t usr1, before;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &before);
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGUSR2, &ignore, &old);
  const Ran blocked = run({"sh", "-c", "kill -USR1 $$; kill -USR2 $$; exit 5"});
  sigaction(SIGUSR2, &old, nullptr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  EXPECT_EQ(5, blocked.exit_code);
}

// A named pipe handed to a child as its file: nothing is written while no reader has it open;
// once the child reads it, the bytes reach it whole and the child sees their end; a child that
// went away without reading leaves the writer a failure, not a signal.
TEST(ChildProgram, ReadsWhatANamedPipeIsGivenOnceItOpensIt) {
  const CaseFolder here = CaseFolder::bare();
  const std::string pipe = (here.root() / "tubo").string();
  ASSERT_TRUE(platform::make_fifo(pipe));
  EXPECT_EQ(0, platform::write_fifo(pipe, "ninguem le"));
  write_program(here.at("le.sh"), "#!/bin/sh\ncat \"$1\" > \"$1.lido\"\n", true);
  platform::ChildRequest request;
  request.argv = {here.at("le.sh").string(), pipe};
  platform::Child child;
  std::string why;
  ASSERT_TRUE(platform::start_child(request, child, why)) << why;
  EXPECT_TRUE(platform::child_running(child));  // waiting for a writer
  const std::string bytes(100000, 'x');         // more than the pipe holds at once
  const auto written = [&] {
    int w = 0;
    for (int n = 0; n < 10000 && (w = platform::write_fifo(pipe, bytes)) == 0; ++n) ::usleep(1000);
    return w;
  };
  EXPECT_EQ(1, written());
  bool timed_out = false, missing = false;
  EXPECT_EQ(0, platform::wait_child(child, 300, timed_out, missing));
  EXPECT_EQ(bytes, file_bytes(pipe + ".lido"));
  // A reader that takes ten bytes and goes.
  write_program(here.at("le.sh"), "#!/bin/sh\nhead -c 10 \"$1\" > /dev/null\n", true);
  ASSERT_TRUE(platform::start_child(request, child, why)) << why;
  EXPECT_EQ(-1, written());
  EXPECT_EQ(0, platform::wait_child(child, 300, timed_out, missing));
}

#endif

}  // namespace

}  // namespace korvel
