#pragma once
// What differs between Linux and Windows, each behind one function: the names of files, the
// console, replacing a file, the signals or console events that end korvel, the cores that may
// be used, and starting a child process with its pipes, its time limit and the way it is ended.
// One file per system holds the calls behind them (platform_posix.cc, platform_windows.cc; the
// build takes the one of the system it builds for); no other file calls the system directly or
// asks which system it is built for. Everything else uses the standard library and
// std::filesystem, through fs_path for any name it is given.
//
// Names of files and folders are bytes: on Windows in the system's code page, as the command
// line, the input files and the C library's fopen have them; elsewhere as they stand.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/interruption.h"

namespace korvel {

// The name as std::filesystem reads it (on Windows converted from the system's code page), and
// back.
std::filesystem::path fs_path(std::string_view name);
std::string path_name(const std::filesystem::path& path);

// At start-up: the standard streams pass their bytes as they stand, CR LF where the program
// writes CR LF and LF where it writes LF (Windows would otherwise write CR LF for every LF); and
// on Windows, Ctrl-C, Ctrl-Break and the closing of the console window end the process at once,
// as a signal ends it on Linux: its handles close, so the plotter and a campaign's runs end with
// it (their jobs), and no output file is left half-written under its name (each takes its name
// only when whole).
void prepare_console();

// Makes the folder the working folder of the process; 0, or the system's error number.
int enter_folder(const std::string& folder);

// A program named by a relative path with folders (tools/plotter) made absolute from the working
// folder, so that it is still found once the work has entered another folder; a bare name (looked
// for on the PATH) or an absolute path as given.
std::string program_from_here(const std::string& program);

namespace platform {

// --- Names and the console ---

// The characters that end a folder in a path ("/"; on Windows "/\\:", for C:\x\y.txt, C:y.txt).
std::string_view folder_ends();
// True where the names the system gives are already in Windows-1252 (the code page of Windows);
// false where they are UTF-8.
bool names_in_windows1252();
// True when the console shows UTF-8 (Windows: its output code page; elsewhere the locale's
// variables).
bool console_shows_utf8();
bool standard_output_is_terminal();

// --- Files ---

// A plain writable file on a disk that has no other name: replacing it by a new file of the
// same name is the same for the user as writing it anew.
bool plain_file(const std::string& path);
// No file or folder has the name.
bool name_free(const std::string& path);
void remove_file(const std::string& path);
// A new file of that name, never one reached through a link; nullptr (errno set) when it cannot
// be created.
std::FILE* create_new(const std::string& path);
// See rename_over in core/output.h.
int rename_over(const std::string& from, const std::string& to);
int hold_file(const std::string& path);
void release_file(int held);
// Advice that the written pages of the stream go on their way to the disk (Linux; elsewhere
// nothing).
void send_pages_on(std::FILE* stream);
// The size of the open file when it is a regular one.
bool regular_file_size(std::FILE* stream, std::uint64_t& size);

// Exchanges the names of two folders in one step (renameat2 with RENAME_EXCHANGE on Linux):
// true when done; false with error clear where the system cannot (Windows, some file systems),
// false with error set when it failed.
bool exchange_names(const std::string& a, const std::string& b, std::error_code& error);

// The process's limit of open files (the soft RLIMIT_NOFILE); 0 when there is none to speak of
// (unlimited, unknown, or Windows, whose handles have no such small limit).
std::size_t open_file_limit();

// --- The cores and the allocator ---

// The cores this process may run on; 0 when the system does not say.
unsigned cores_of_process();
// The allocator keeps few arenas (glibc; elsewhere nothing).
void share_allocator_arenas();

// --- Ending korvel: what a signal handler or the console's handler thread may call ---

// The handler runs once the system tells that korvel is to end: on POSIX on SIGINT, SIGTERM,
// SIGHUP and SIGQUIT (those whose action is still the default), after which korvel ends with
// the same signal; on Windows on Ctrl-C, Ctrl-Break and the closing of the console, after which
// the default handler ends korvel.
void install_ending_handler(void (*handler)());
bool remove_file_now(const char* path);
bool remove_folder_now(const char* path);
void write_error_now(const char* text, std::size_t n);
// Ends a noted child: a process group at once, or a single process asked to end. Windows: the
// children end with korvel through their jobs, and nothing is done.
void end_child_now(std::int64_t pid, bool group);
// A moment for what ended children were creating to appear (Windows: none are ended).
void pause_for_ended_children();
void sleep_ms(long ms);
[[noreturn]] void wait_forever();

// --- Token pipes (the plot slots a campaign shares; none on Windows) ---

// A pipe whose ends are non-blocking and closed at an exec; false when none can be made (always
// on Windows).
bool token_pipe(int (&ends)[2]);
void close_descriptor(int fd);
void put_tokens(int fd, int n);
bool take_token(int fd);
// Waits until either descriptor can be read, for at most ms milliseconds.
void wait_readable(int a, int b, int ms);

// --- Child processes ---

enum class ChildKind {
  // A program (argv[0], found on the PATH when it holds no slash), the console inherited. It
  // runs in a process group (Windows: a job) of its own, ended at once at its time limit or by
  // an interrupted korvel; on Linux it also gets the parent-death signal.
  program,
  // A run of this program itself: on POSIX a fork of this process that forgets the notes of an
  // interrupted korvel it inherited (forget_inherited_notes, quiet), runs `body` and ends with
  // its status; on Windows this program's own file started anew with `arguments`. Its
  // console output and errors go through one pipe, its results through another, its input is
  // the null device. An interrupted korvel asks it to end (it then removes its own hidden
  // files); it ends when korvel dies.
  own_run,
};

// What start_child starts.
struct ChildRequest {
  ChildKind kind = ChildKind::program;
  std::vector<std::string> argv;  // program: the program and its arguments
  std::string folder;             // program: its working folder; empty: the current one
  // own_run on POSIX: the run, given the results pipe's write end; returns the exit status.
  std::function<int(std::intptr_t results)> body;
  // own_run on Windows: the command line after the program (in the code page), given the
  // results pipe's write end as the child inherits it.
  std::function<std::string(std::intptr_t results)> arguments;
};

// A started child.
struct Child {
  ChildKind kind = ChildKind::program;
  std::intptr_t process = -1;  // its id (POSIX) or handle (Windows); -1 once waited for
  std::intptr_t job = -1;      // Windows, program: its job
  std::intptr_t output = -1;   // own_run: the read end of its console output, -1 once ended
  std::intptr_t results = -1;  // own_run: the read end of its results, -1 once ended
  std::string missing;         // Windows, program through cmd.exe: the program it names
  ChildToEnd note;             // an interrupted korvel ends it
  bool pipes_open() const { return output != -1 || results != -1; }
};

// Starts the child. False, with `why` (the system's text), when it could not be started; a
// program that cannot be run (no such file) counts as not started on POSIX. Safe to call from
// several threads; each child is noted for an interrupted korvel to end (core/interruption.h)
// before any interruption can miss it. `others` are the running children whose pipe ends a
// fork must not keep.
bool start_child(const ChildRequest& request, Child& child, std::string& why,
                 const std::vector<const Child*>& others = {});

// True while the child has not ended (it is not waited for).
bool child_running(const Child& child);

// A named pipe (FIFO) at path, for a child to read as its file while korvel writes it later;
// false where none can be made (Windows has none).
bool make_fifo(const std::string& path);
// Writes bytes whole to the named pipe at path and closes it, when a reader has it open: 1 when
// written, 0 when no reader has it open yet (nothing written), -1 on a failure (the reader went
// away while it was written, say).
int write_fifo(const std::string& path, const std::string& bytes);

// Waits for the child to end, ending it (and its group or job) once time_limit seconds have
// passed; its exit code (128 + the signal when a signal ended it), or -1 when it could not be
// waited for. `missing` is set when cmd.exe found no program for the line (Windows).
int wait_child(Child& child, double time_limit, bool& timed_out, bool& missing);

// The text a child's pipes gave so far.
struct ChildTexts {
  Child* child;
  std::string* output;
  std::string* results;
};
// Waits until a pipe of one of the children has bytes or has ended, and reads what they have;
// false when the pipes cannot be watched at all.
bool read_child_pipes(std::vector<ChildTexts>& children);

// In an own_run child: writes the bytes to the results pipe and closes it.
void write_results(std::intptr_t pipe, const std::string& bytes);

// --- The plotter's command line ---

// The argument in quotes, as the C runtime of a Windows program splits its command line back
// into the same argument: backslashes are doubled before a quote and at the end, and a quote is
// escaped by a backslash.
std::string quoted_argument(const std::string& arg);

// The argument list that runs the command line with the program (empty: the usual plotter).
// Windows: cmd.exe of the system folder with "/c" and the line as it stands, its program
// replaced by the one named (else .\gnuplot\GNUPLOT.exe of the line). Elsewhere the words of the
// line, backslashes made slashes, the first replaced by the program or `gnuplot`.
std::vector<std::string> plotter_argv(std::string_view line, const std::string& program);
// Windows: the plotter named by a path that holds no file (empty otherwise, and always
// elsewhere, where the exec tells its absence).
std::string absent_plotter(std::string_view line, const std::string& program);
// True when the plotter is found from the working folder.
bool plotter_found_from_working_folder(const std::string& program);

}  // namespace platform

}  // namespace korvel
