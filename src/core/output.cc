#include "core/output.h"

#include <cerrno>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/errors.h"
#include "core/paths.h"

namespace korvel {

namespace {

constexpr std::size_t kWriteBlock = 1 << 20;  // bytes gathered before a file write
constexpr std::size_t kSendBlock = 16 << 20;  // bytes written before their pages are sent on

#if defined(__unix__) || defined(__APPLE__)
// A plain writable file that has no other name: replacing it by a new file of the same name is
// the same for the user as writing it anew.
bool plain_file(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
         ::access(path.c_str(), W_OK) == 0;
}
#endif

// Truncating a large file costs more at close than removing it and creating it anew, with the
// same result for a plain file. Anything else (a link, a device, a file we may not write) is
// opened as it stands.
void remove_plain_file(const std::string& path) {
#if defined(__unix__) || defined(__APPLE__)
  if (plain_file(path)) ::unlink(path.c_str());
#else
  (void)path;
#endif
}

#if defined(__unix__) || defined(__APPLE__)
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

}  // namespace

Output::Output(Kind kind, std::FILE* stream, std::string path, std::string hidden)
    : kind_(kind), stream_(stream), path_(std::move(path)), hidden_(std::move(hidden)) {
  if (kind_ == Kind::file) buf_.reserve(kWriteBlock + 4096);
  if (stream_ != nullptr && kind_ == Kind::file) {
    std::setvbuf(stream_, nullptr, _IONBF, 0);  // we gather the blocks ourselves
  }
}

Output Output::file(const std::string& path) {
#if defined(__unix__) || defined(__APPLE__)
  std::string hidden = hidden_path(path, ".parcial");
  if (replaceable_by_rename(path) && replaceable_by_rename(hidden)) {
    std::FILE* stream = create_new(hidden);
    if (stream == nullptr) throw write_error(path, errno);
    return Output(Kind::file, stream, path, std::move(hidden));
  }
#endif
  return file_in_place(path);
}

Output Output::file_in_place(const std::string& path) {
  remove_plain_file(path);
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  if (stream == nullptr) throw write_error(path, errno);
  return Output(Kind::file, stream, path);
}

bool replaceable_by_rename(const std::string& path) {
#if defined(__unix__) || defined(__APPLE__)
  struct stat st;
  return plain_file(path) || (::lstat(path.c_str(), &st) != 0 && errno == ENOENT);
#else
  (void)path;
  return false;
#endif
}

Output Output::console() { return Output(Kind::console, stdout, "console"); }

Output Output::memory() { return Output(Kind::memory, nullptr, "memory"); }

Output::Output(Output&& other) noexcept
    : kind_(other.kind_),
      stream_(std::exchange(other.stream_, nullptr)),
      path_(std::move(other.path_)),
      hidden_(std::exchange(other.hidden_, {})),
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
  if (!failed_ && !hidden.empty() && std::rename(hidden.c_str(), path_.c_str()) != 0) {
    note_failure(errno);
  }
  if (failed_) {
    if (!hidden.empty()) std::remove(hidden.c_str());
    throw write_error(path_, error_);
  }
}

}  // namespace korvel
