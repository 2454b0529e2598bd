// The system calls of Windows behind core/platform.h.

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/platform.h"

namespace korvel {

namespace {

// Text in the system's code page as UTF-16, for the wide calls of Windows.
std::wstring wide_text(std::string_view text) {
  if (text.empty()) return {};
  const int n = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), n, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), n, w.data(), wide);
  return w;
}

// Ends the process without the C runtime's own ending, which would run while the other threads
// stand wherever they were stopped.
BOOL WINAPI end_at_once(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  constexpr UINT kControlCExit = 0xC000013A;  // the status Windows gives a run ended by Ctrl-C
  TerminateProcess(GetCurrentProcess(), kControlCExit);
  return TRUE;
}

}  // namespace

std::filesystem::path fs_path(std::string_view name) {
  return std::filesystem::path(wide_text(name));
}

std::string path_name(const std::filesystem::path& path) {
  const std::wstring& w = path.native();
  if (w.empty()) return {};
  const int n = static_cast<int>(w.size());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), n, s.data(), bytes, nullptr, nullptr);
  return s;
}

void prepare_console() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleCtrlHandler(end_at_once, TRUE);
}

int enter_folder(const std::string& folder) { return _chdir(folder.c_str()) == 0 ? 0 : errno; }

namespace platform {

std::string_view folder_ends() { return "/\\:"; }

bool names_in_windows1252() { return true; }

bool console_shows_utf8() { return GetConsoleOutputCP() == CP_UTF8; }

bool standard_output_is_terminal() { return _isatty(_fileno(stdout)) != 0; }

// --- Files ---

namespace {

// The system's error number nearest to a Windows error, for the causes write_cause names.
int error_number_of(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return EBUSY;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

// True when another program holds the file open without letting it be replaced (a report open
// in a spreadsheet, say).
bool held_by_another_program(const std::string& path) {
  const HANDLE h =
      CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

bool plain_file(const std::string& path) {
  const HANDLE h = CreateFileA(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                              FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE;
  BY_HANDLE_FILE_INFORMATION info;
  const bool plain = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                     (info.dwFileAttributes & kNotPlain) == 0 && info.nNumberOfLinks == 1;
  CloseHandle(h);
  return plain;
}

bool name_free(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void remove_file(const std::string& path) { DeleteFileA(path.c_str()); }

std::FILE* create_new(const std::string& path) {
  DeleteFileA(path.c_str());
  const HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = error_number_of(GetLastError());
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    errno = EMFILE;
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, "wb");
  if (stream == nullptr) {
    const int e = errno;
    _close(fd);
    errno = e;
  }
  return stream;
}

int rename_over(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED && held_by_another_program(to)) return EBUSY;
  return error_number_of(error);
}

// A file held open cannot be renamed over here: nothing is held.
int hold_file(const std::string&) { return -1; }

void release_file(int) {}

void send_pages_on(std::FILE*) {}

bool regular_file_size(std::FILE* stream, std::uint64_t& size) {
  struct _stat64 info;  // the size of a file beyond 2 GB too
  if (_fstat64(_fileno(stream), &info) != 0 || (info.st_mode & _S_IFREG) == 0) return false;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

// --- The cores and the allocator ---

bool exchange_names(const std::string&, const std::string&, std::error_code& error) {
  error.clear();  // no such exchange: the caller renames in two steps
  return false;
}

std::size_t open_file_limit() { return 0; }

unsigned cores_of_process() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<unsigned>(std::popcount(static_cast<uint64_t>(process)));
  }
  return 0;
}

void share_allocator_arenas() {}

// --- Ending korvel ---

namespace {

void (*ending_handler)() = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  ending_handler();
  return FALSE;  // the default handler ends korvel
}

}  // namespace

void install_ending_handler(void (*handler)()) {
  ending_handler = handler;
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

bool remove_file_now(const char* path) { return DeleteFileA(path) != 0; }

bool remove_folder_now(const char* path) { return RemoveDirectoryA(path) != 0; }

void write_error_now(const char* text, std::size_t n) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(n), &written, nullptr);
}

void end_child_now(std::int64_t, bool) {}

void pause_for_ended_children() {}

void sleep_ms(long ms) { Sleep(static_cast<DWORD>(ms)); }

void wait_forever() {
  for (;;) Sleep(INFINITE);
}

// --- Token pipes: none here; a campaign's run uses its own slots alone ---

bool token_pipe(int (&)[2]) { return false; }

void close_descriptor(int) {}

void put_tokens(int, int) {}

bool take_token(int) { return false; }

void wait_readable(int, int, int) {}

// --- Child processes ---

namespace {

using Argv = std::vector<std::string>;

std::string windows_error(DWORD error) { return "erro " + std::to_string(error) + " do Windows"; }

// After "/c" the arguments are joined with blanks as they stand: cmd.exe reads the rest of its
// own command line as the command. Any other argument list is quoted as the C runtime splits it
// back. The program is found as CreateProcess finds the first word of a command line. The
// child runs in a job that ends with korvel (the job's last handle closes when korvel dies) and
// that is ended after the time limit.
bool start_program(const ChildRequest& request, Child& child, std::string& why) {
  const Argv& argv = request.argv;
  const bool to_cmd = argv.size() > 1 && argv[1] == "/c";
  std::string line = quoted_argument(argv[0]);
  for (std::size_t j = 1; j < argv.size(); ++j)
    line += " " + (to_cmd ? argv[j] : quoted_argument(argv[j]));
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (job != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const std::string& folder = request.folder;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
    why = "erro de CreateProcess " + std::to_string(GetLastError());
    if (job != nullptr) CloseHandle(job);
    return false;
  }
  if (job != nullptr) AssignProcessToJobObject(job, pi.hProcess);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  child.process = reinterpret_cast<intptr_t>(pi.hProcess);
  child.job = job != nullptr ? reinterpret_cast<intptr_t>(job) : -1;
  if (to_cmd && argv.size() > 2) {
    const std::string& command = argv[2];  // its first word, or the program in quotes
    child.missing = command[0] == '"' ? command.substr(1, command.find('"', 1) - 1)
                                      : command.substr(0, command.find(' '));
  }
  return true;
}

// The job of the campaign's children: a child that outlives the campaign's process is ended
// with it (the job's last handle closes when the process ends).
HANDLE children_job() {
  static const HANDLE job = [] {
    const HANDLE j = CreateJobObjectW(nullptr, nullptr);
    if (j != nullptr) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return j;
  }();
  return job;
}

// This program's own file.
std::wstring own_program() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return path.substr(0, n);
    path.resize(path.size() * 2);
  }
}

void close_handle(intptr_t& handle) {
  if (handle != -1) CloseHandle(reinterpret_cast<HANDLE>(handle));
  handle = -1;
}

bool start_own_run(const ChildRequest& request, Child& child, std::string& why) {
  HANDLE console_read = nullptr, console_write = nullptr;
  HANDLE figures_read = nullptr, figures_write = nullptr;
  constexpr DWORD kPipeBytes = 1 << 16;
  if (!CreatePipe(&console_read, &console_write, nullptr, kPipeBytes)) {
    why = windows_error(GetLastError());
    return false;
  }
  if (!CreatePipe(&figures_read, &figures_write, nullptr, kPipeBytes)) {
    why = windows_error(GetLastError());
    CloseHandle(console_read);
    CloseHandle(console_write);
    return false;
  }
  const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  // Only the child's three handles are inherited, and only by this child.
  HANDLE inherited[3] = {console_write, figures_write, nothing};
  const DWORD count = nothing == INVALID_HANDLE_VALUE ? 2 : 3;
  for (DWORD k = 0; k < count; ++k) {
    SetHandleInformation(inherited[k], HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  SIZE_T list_bytes = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_bytes);
  std::vector<char> list_storage(list_bytes);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_storage.data());
  const bool listed =
      list_bytes > 0 && InitializeProcThreadAttributeList(list, 1, 0, &list_bytes) &&
      UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                count * sizeof(HANDLE), nullptr, nullptr);

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = count == 3 ? nothing : nullptr;
  si.StartupInfo.hStdOutput = console_write;
  si.StartupInfo.hStdError = console_write;
  si.lpAttributeList = listed ? list : nullptr;

  const std::wstring program = own_program();
  const std::string args = request.arguments(reinterpret_cast<intptr_t>(figures_write));
  // The program's own name as the system gives it (UTF-16); the rest in the code page.
  std::wstring line = L"\"" + program + L"\"" + wide_text(args);

  PROCESS_INFORMATION pi{};
  const DWORD flags = CREATE_SUSPENDED | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
  const bool started =
      !program.empty() && CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                         flags, nullptr, nullptr, &si.StartupInfo, &pi);
  const DWORD error = GetLastError();
  if (listed) DeleteProcThreadAttributeList(list);
  CloseHandle(console_write);
  CloseHandle(figures_write);
  if (count == 3) CloseHandle(nothing);
  if (!started) {
    why = windows_error(error);
    CloseHandle(console_read);
    CloseHandle(figures_read);
    return false;
  }
  if (children_job() != nullptr) AssignProcessToJobObject(children_job(), pi.hProcess);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  child.process = reinterpret_cast<intptr_t>(pi.hProcess);
  child.output = reinterpret_cast<intptr_t>(console_read);
  child.results = reinterpret_cast<intptr_t>(figures_read);
  return true;
}

// Appends what the pipe holds to text without waiting; true when it gave bytes or ended (it is
// then closed).
bool drain(intptr_t& pipe, std::string& text) {
  if (pipe == -1) return false;
  const HANDLE h = reinterpret_cast<HANDLE>(pipe);
  DWORD available = 0;
  if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) {
    close_handle(pipe);  // the child's end is closed: everything has been read
    return true;
  }
  if (available == 0) return false;
  char buf[65536];
  DWORD got = 0;
  if (!ReadFile(h, buf, std::min<DWORD>(available, sizeof buf), &got, nullptr) || got == 0) {
    close_handle(pipe);
    return true;
  }
  text.append(buf, got);
  return true;
}

}  // namespace

bool start_child(const ChildRequest& request, Child& child, std::string& why,
                 const std::vector<const Child*>&) {
  child.kind = request.kind;
  return request.kind == ChildKind::program ? start_program(request, child, why)
                                            : start_own_run(request, child, why);
}

bool child_running(const Child& child) {
  return WaitForSingleObject(reinterpret_cast<HANDLE>(child.process), 0) == WAIT_TIMEOUT;
}

// Named pipes of another kind only: a plotter reads its script from a file.
bool make_fifo(const std::string&) { return false; }
int write_fifo(const std::string&, const std::string&) { return -1; }

int wait_child(Child& child, double time_limit, bool& timed_out, bool& missing) {
  timed_out = false;
  missing = false;
  const HANDLE h = reinterpret_cast<HANDLE>(child.process);
  const bool limited = child.kind == ChildKind::program && time_limit < 4e6;
  const DWORD ms = limited ? static_cast<DWORD>(std::ceil(time_limit * 1000)) : INFINITE;
  DWORD waited = WaitForSingleObject(h, ms);
  if (waited == WAIT_TIMEOUT) {
    timed_out = true;
    if (child.job != -1) TerminateJobObject(reinterpret_cast<HANDLE>(child.job), 1);
    TerminateProcess(h, 1);
    waited = WaitForSingleObject(h, INFINITE);
  }
  DWORD code = 0;
  int exit_code = -1;
  if (waited == WAIT_OBJECT_0 && GetExitCodeProcess(h, &code)) exit_code = static_cast<int>(code);
  constexpr DWORD kNoSuchCommand = 9009;  // cmd.exe found no program for the line's first word
  missing = !timed_out && code == kNoSuchCommand && !child.missing.empty();
  close_handle(child.process);
  close_handle(child.job);
  return exit_code;
}

// Anonymous pipes cannot be waited on together: they are looked at in turn, with pauses that
// grow from 1 to 20 ms while nothing comes.
bool read_child_pipes(std::vector<ChildTexts>& children) {
  for (DWORD pause = 1;; pause = std::min<DWORD>(2 * pause, 20)) {
    bool moved = false;
    for (ChildTexts& c : children) {
      moved = drain(c.child->output, *c.output) || moved;
      moved = drain(c.child->results, *c.results) || moved;
    }
    if (moved) return true;
    Sleep(pause);
  }
}

void write_results(std::intptr_t pipe, const std::string& bytes) {
  const HANDLE h = reinterpret_cast<HANDLE>(pipe);
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(h, bytes.data() + done, size, &n, nullptr) || n == 0) break;
    done += n;
  }
  CloseHandle(h);
}

// --- The plotter's command line ---

std::vector<std::string> plotter_argv(std::string_view line, const std::string& program) {
  if (line.empty()) return {};
  char dir[MAX_PATH];
  const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  const std::string cmd = n > 0 && n < MAX_PATH ? std::string(dir, n) + "\\cmd.exe" : "cmd.exe";
  std::string command(line);
  if (!program.empty()) {
    const std::size_t blank = command.find(' ');
    command = "\"" + program + "\"" +
              (blank == std::string::npos ? std::string() : command.substr(blank));
  }
  return {cmd, "/c", command};
}

// Such a line is not handed to cmd.exe, which would only say on the console, at every plot,
// that it cannot find it: there is no plotter, as when none is found elsewhere.
std::string absent_plotter(std::string_view line, const std::string& program) {
  const std::string named = program.empty() ? std::string(line.substr(0, line.find(' '))) : program;
  if (named.find_first_of("\\/:") == std::string::npos) return {};
  const DWORD attributes = GetFileAttributesA(named.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return {};
  return named;
}

// cmd.exe looks in the working folder first, even for a bare name.
bool plotter_found_from_working_folder(const std::string& p) {
  return p.empty() || !(p[0] == '\\' || p[0] == '/' || (p.size() > 1 && p[1] == ':'));
}

}  // namespace platform

}  // namespace korvel
