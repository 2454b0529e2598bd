#include "core/platform.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace korvel {

#ifdef _WIN32

std::wstring wide_text(std::string_view text) {
  if (text.empty()) return {};
  const int n = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), n, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), n, w.data(), wide);
  return w;
}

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

namespace {

// Ends the process without the C runtime's own ending, which would run while the other threads
// stand wherever they were stopped.
BOOL WINAPI end_at_once(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  constexpr UINT kControlCExit = 0xC000013A;  // the status Windows gives a run ended by Ctrl-C
  TerminateProcess(GetCurrentProcess(), kControlCExit);
  return TRUE;
}

}  // namespace

void prepare_console() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleCtrlHandler(end_at_once, TRUE);
}

int enter_folder(const std::string& folder) { return _chdir(folder.c_str()) == 0 ? 0 : errno; }

#else

std::filesystem::path fs_path(std::string_view name) { return std::filesystem::path(name); }

std::string path_name(const std::filesystem::path& path) { return path.string(); }

void prepare_console() {}

int enter_folder(const std::string& folder) { return ::chdir(folder.c_str()) == 0 ? 0 : errno; }

#endif

std::string program_from_here(const std::string& program) {
  const std::filesystem::path path = fs_path(program);
  if (!path.has_parent_path() || !path.is_relative()) return program;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? program : path_name(absolute);
}

}  // namespace korvel
