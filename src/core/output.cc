#include "core/output.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/errors.h"
#include "core/paths.h"
#include "core/platform.h"

namespace korvel {

namespace {

constexpr std::size_t kWriteBlock = 1 << 20;  // bytes gathered before a file write
constexpr std::size_t kSendBlock = 16 << 20;  // bytes written before their pages are sent on

#ifdef _WIN32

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

// A plain writable file on a disk that has no other name: replacing it by a new file of the
// same name is the same for the user as writing it anew.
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

void remove_file(const std::string& path) { DeleteFileA(path.c_str()); }

// A new file of that name; nullptr (errno set) when it cannot be created.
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

#else

// A plain writable file that has no other name: replacing it by a new file of the same name is
// the same for the user as writing it anew.
bool plain_file(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
         ::access(path.c_str(), W_OK) == 0;
}

bool name_free(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

// A new file of that name, never one reached through a link; nullptr (errno set) when it cannot
// be created.
std::FILE* create_new(const std::string& path) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) {
    const int e = errno;
    ::close(fd);
    errno = e;
  }
  return stream;
}

#endif

// Truncating a large file costs more at close than removing it and creating it anew, with the
// same result for a plain file. Anything else (a link, a device, a file we may not write) is
// opened as it stands.
void remove_plain_file(const std::string& path) {
  if (plain_file(path)) remove_file(path);
}

}  // namespace

Output::Output(Kind kind, std::FILE* stream, std::string path, std::string hidden, HiddenPath note)
    : kind_(kind),
      stream_(stream),
      path_(std::move(path)),
      hidden_(std::move(hidden)),
      removal_note_(std::move(note)) {
  if (kind_ == Kind::file) buf_.reserve(kWriteBlock + 4096);
  if (stream_ != nullptr && kind_ == Kind::file) {
    std::setvbuf(stream_, nullptr, _IONBF, 0);  // we gather the blocks ourselves
  }
}

Output Output::file(const std::string& path) {
  std::string hidden = hidden_path(path, ".parcial");
  if (replaceable_by_rename(path) && replaceable_by_rename(hidden)) {
    HiddenPath note(hidden, HiddenPath::Kind::file);  // noted before it exists
    std::FILE* stream = create_new(hidden);
    if (stream == nullptr) throw write_error(path, errno);
    note.made();
    return Output(Kind::file, stream, path, std::move(hidden), std::move(note));
  }
  return file_in_place(path);
}

Output Output::file_in_place(const std::string& path) {
  remove_plain_file(path);
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  if (stream == nullptr) throw write_error(path, errno);
  return Output(Kind::file, stream, path);
}

bool replaceable_by_rename(const std::string& path) { return plain_file(path) || name_free(path); }

int rename_over(const std::string& from, const std::string& to) {
#ifdef _WIN32
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED && held_by_another_program(to)) return EBUSY;
  return error_number_of(error);
#else
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#endif
}

int hold_file(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return -1;
#else
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

void release_file(int held) {
#ifndef _WIN32
  if (held >= 0) ::close(held);
#else
  (void)held;
#endif
}

int move_into_place(const std::string& from, const std::string& to) {
  if (replaceable_by_rename(to)) return rename_over(from, to);
  std::error_code ec;
  std::filesystem::copy_file(fs_path(from), fs_path(to),
                             std::filesystem::copy_options::overwrite_existing, ec);
  remove_file(from);
  return ec ? ec.default_error_condition().value() : 0;
}

Output Output::console() { return Output(Kind::console, stdout, "console"); }

Output Output::memory() { return Output(Kind::memory, nullptr, "memory"); }

Output::Output(Output&& other) noexcept
    : kind_(other.kind_),
      stream_(std::exchange(other.stream_, nullptr)),
      path_(std::move(other.path_)),
      hidden_(std::exchange(other.hidden_, {})),
      removal_note_(std::move(other.removal_note_)),
      buf_(std::move(other.buf_)),
      record_start_(other.record_start_),
      unsent_(other.unsent_),
      failed_(other.failed_),
      error_(other.error_) {}

Output::~Output() {
  if (stream_ == nullptr) return;
  if (!hidden_.empty()) {  // never closed: the older file keeps the name
    std::fclose(stream_);
    std::remove(hidden_.c_str());
    return;
  }
  flush();
  if (kind_ == Kind::file) std::fclose(stream_);
}

void Output::note_failure(int error_number) {
  if (!failed_) error_ = error_number;
  failed_ = true;
}

// Every 16 MB the file's written pages are sent on their way to the disk (on Linux; elsewhere
// nothing is done). A file that replaces another by a rename has all its blocks allocated at
// the rename, and for a large table written beside the solve that took 50 ms at the table's
// turn; sent on as they come, they are allocated while the file is written.
void Output::wrote(std::size_t bytes) {
  unsent_ += bytes;
  if (unsent_ < kSendBlock) return;
  unsent_ = 0;
#if defined(__linux__)
  ::sync_file_range(::fileno(stream_), 0, 0, SYNC_FILE_RANGE_WRITE);  // advice: errors ignored
#endif
}

void Output::end_record() {
  buf_.append("\r\n", 2);
  if (kind_ == Kind::console || (kind_ == Kind::file && buf_.size() >= kWriteBlock)) flush();
  record_start_ = buf_.size();
}

void Output::write_block(std::string_view records) {
  if (kind_ == Kind::memory) {
    buf_.append(records);
  } else if (stream_ != nullptr) {
    flush();
    if (std::fwrite(records.data(), 1, records.size(), stream_) != records.size()) {
      note_failure(errno);
    }
    if (kind_ == Kind::console) std::fflush(stream_);
    if (kind_ == Kind::file) wrote(records.size());
  }
  record_start_ = buf_.size();
}

void Output::reset() {
  buf_.clear();
  record_start_ = 0;
}

void Output::flush() {
  if (stream_ == nullptr || buf_.empty()) return;
  if (std::fwrite(buf_.data(), 1, buf_.size(), stream_) != buf_.size()) note_failure(errno);
  if (kind_ == Kind::console) std::fflush(stream_);
  if (kind_ == Kind::file) wrote(buf_.size());
  buf_.clear();
  record_start_ = 0;
}

void Output::finish() {
  flush();
  if (failed_) throw write_error(path_, error_);
}

void Output::close() {
  if (kind_ != Kind::file) {
    flush();
    return;
  }
  if (stream_ == nullptr) return;
  flush();
  if (std::fclose(std::exchange(stream_, nullptr)) != 0) note_failure(errno);
  const std::string hidden = std::exchange(hidden_, {});
  if (!failed_ && !hidden.empty()) {
    const int error_number = rename_over(hidden, path_);
    if (error_number != 0) note_failure(error_number);
  }
  if (failed_ && !hidden.empty()) std::remove(hidden.c_str());
  removal_note_.release();
  if (failed_) throw write_error(path_, error_);
}

}  // namespace korvel
