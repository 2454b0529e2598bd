#include "core/output.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include "core/errors.h"
#include "core/paths.h"
#include "core/platform.h"

namespace korvel {

namespace {

constexpr std::size_t kWriteBlock = 1 << 20;  // bytes gathered before a file write
constexpr std::size_t kSendBlock = 16 << 20;  // bytes written before their pages are sent on

using platform::create_new;
using platform::name_free;
using platform::plain_file;
using platform::remove_file;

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
  return platform::rename_over(from, to);
}

int hold_file(const std::string& path) { return platform::hold_file(path); }

void release_file(int held) { platform::release_file(held); }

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
  if (stream_ == nullptr) {
    if (!hidden_.empty()) std::remove(hidden_.c_str());  // let go of, never closed
    return;
  }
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
  platform::send_pages_on(stream_);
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
  if (buf_.empty()) return;
  if (stream_ == nullptr) {
    if (kind_ == Kind::file) note_failure(EBADF);  // written after let_go() or close()
    return;
  }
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

void Output::let_go() {
  if (kind_ != Kind::file || stream_ == nullptr) return;
  flush();
  if (std::fclose(std::exchange(stream_, nullptr)) != 0) note_failure(errno);
  if (failed_) throw write_error(path_, error_);
}

void Output::close() {
  if (kind_ != Kind::file) {
    flush();
    return;
  }
  if (stream_ == nullptr && hidden_.empty()) return;
  flush();
  if (stream_ != nullptr && std::fclose(std::exchange(stream_, nullptr)) != 0) note_failure(errno);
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
