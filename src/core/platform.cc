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

std::filesystem::path fs_path(std::string_view name) {
  if (name.empty()) return {};
  const int n = static_cast<int>(name.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, name.data(), n, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name.data(), n, w.data(), wide);
  return std::filesystem::path(w);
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

void use_binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

int enter_folder(const std::string& folder) { return _chdir(folder.c_str()) == 0 ? 0 : errno; }

#else

std::filesystem::path fs_path(std::string_view name) { return std::filesystem::path(name); }

std::string path_name(const std::filesystem::path& path) { return path.string(); }

void use_binary_standard_streams() {}

int enter_folder(const std::string& folder) { return ::chdir(folder.c_str()) == 0 ? 0 : errno; }

#endif

}  // namespace korvel
