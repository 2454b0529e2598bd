#pragma once
// What an interrupted korvel leaves behind. The files written under hidden names until they are
// whole (an output file's ".parcial", a plot's staging folder) and the child processes that must
// not outlive korvel are noted here while they exist. When Ctrl-C, SIGTERM, SIGHUP or SIGQUIT
// ends korvel, a handler ends the noted children, gives what they were creating a moment to
// appear, removes the noted files and folders, prints one line on standard error saying that
// what was not yet made anew was left as it was, and ends korvel with the same signal. The
// handler uses only calls that are safe in a signal handler; the notes are kept in fixed slots
// that it reads without a lock. A path is noted before it is made and said to be made after:
// the handler waits for the paths being made and the children being started (for at most two
// seconds), so that it finds them. Meanwhile the other threads go no further where it matters: a
// thread that would note a new hidden path, has just made one, or has just seen a child end, waits
// for the end instead (so nothing new appears after the handler's pass, and no thread takes an
// interrupted plot for a finished one).
//
// Paths are noted as given: relative ones are taken from the working folder, which does not
// change while they are noted. A path longer than the slots hold, or one more than there are
// slots for, is simply not noted (its file is then left by an interrupted run). On Windows the
// console's Ctrl-C, Ctrl-Break and close do the same from the console's handler thread; the
// plotters there end with korvel through their job objects.

#include <string>
#include <utility>

namespace korvel {

// Once, at the start of main: the handler for the signals whose action is still the default (a
// signal the caller ignores stays ignored).
void install_interruption_handler();

// In a child process made by fork(): forgets what the parent had noted (the parent removes its
// own) and, when quiet, prints no line (the parent tells the user).
void forget_inherited_notes(bool quiet);

// True once the handler has begun.
bool interruption_underway();
// Where the handler has begun, waits for it to end korvel; returns at once otherwise.
void stop_if_interrupted();

// A note of a hidden file or folder, removed with it by an interrupted run; the note (not the
// file) goes when the object goes or release() is called. A folder is removed only when empty,
// after every noted file.
class HiddenPath {
 public:
  enum class Kind { file, folder };
  HiddenPath() = default;
  // The path is then being made until made() or release(). Waits for the end when an
  // interruption is underway (the path is then never made).
  HiddenPath(const std::string& path, Kind kind);
  HiddenPath(HiddenPath&& other) noexcept
      : slot_(std::exchange(other.slot_, -1)),
        kind_(other.kind_),
        making_(std::exchange(other.making_, false)) {}
  HiddenPath& operator=(HiddenPath&& other) noexcept;
  HiddenPath(const HiddenPath&) = delete;
  HiddenPath& operator=(const HiddenPath&) = delete;
  ~HiddenPath() { release(); }
  void release();
  bool noted() const { return slot_ >= 0; }
  // Called once the path is made (or is left to a child process to make): an interruption that
  // began meanwhile, which waited for it, now removes it, and the thread waits for the end.
  void made();

 private:
  int slot_ = -1;
  int kind_ = 0;
  bool making_ = false;  // noted, not yet made
};

// Held from just before a child process is made until it is noted (ChildToEnd): an
// interruption waits for it, so that no child escapes the handler. Where an interruption is
// underway, waits for the end instead of letting the child be made.
class ChildStart {
 public:
  ChildStart();
  ~ChildStart() { done(); }
  ChildStart(const ChildStart&) = delete;
  ChildStart& operator=(const ChildStart&) = delete;
  // The child is noted (or none was made).
  void done();

 private:
  bool open_ = true;
};

// A note of a child process that an interrupted run ends: a process group (a plotter and what
// it started) with SIGKILL, or a single process (a campaign's run, which then removes its own
// hidden files) with SIGTERM. On Windows none is noted: the children end with korvel through
// their jobs.
class ChildToEnd {
 public:
  enum class Kind { group, process };
  ChildToEnd() = default;
  ChildToEnd(long pid, Kind kind);
  ChildToEnd(ChildToEnd&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}
  ChildToEnd& operator=(ChildToEnd&& other) noexcept;
  ChildToEnd(const ChildToEnd&) = delete;
  ChildToEnd& operator=(const ChildToEnd&) = delete;
  ~ChildToEnd() { release(); }
  void release();

 private:
  int slot_ = -1;
};

// The line an interrupted run prints.
extern const char kInterruptedLine[];

// For tests: the paths noted now, in slot order.
std::string noted_paths();

}  // namespace korvel
