#include "core/interruption.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "core/platform.h"

namespace korvel {

// clang-format off
const char kInterruptedLine[] =
    "INTERROMPIDO: os arquivos incompletos foram apagados; os que ainda nao tinham sido refeitos "
    "ficaram como estavam\n";
// clang-format on

namespace {

constexpr int kPathSlots = 256;
constexpr std::size_t kPathBytes = 4096;  // with the NUL
constexpr int kChildSlots = 256;

// One noted path. Its writer (the thread that noted it) makes seq odd while it changes kind and
// path; a reader that finds the same even seq before and after its copy has a whole one.
struct PathSlot {
  std::atomic<bool> taken{false};
  std::atomic<uint32_t> seq{0};
  std::atomic<int> kind{0};  // 0: none; 1 + HiddenPath::Kind
  std::atomic<char> path[kPathBytes];
};

PathSlot path_slots[kPathSlots];

// pid * 2 + 1 for a process group, pid * 2 for a single process; 0: free.
std::atomic<int64_t> child_slots[kChildSlots];

std::atomic<bool> quiet_line{false};
std::atomic<bool> handling{false};
std::atomic<int> making{0};  // paths noted and not yet made

void write_slot(PathSlot& s, int kind, const char* path, std::size_t n) {
  const uint32_t seq = s.seq.load(std::memory_order_relaxed);
  s.seq.store(seq + 1, std::memory_order_relaxed);
  // Each store releases the odd seq before it: a reader that sees a changed byte sees it too.
  for (std::size_t j = 0; j < n; ++j) s.path[j].store(path[j], std::memory_order_release);
  s.path[n].store('\0', std::memory_order_release);
  s.kind.store(kind, std::memory_order_relaxed);
  s.seq.store(seq + 2, std::memory_order_release);
}

// The slot's path into buf when it holds one of that kind, whole.
bool read_slot(const PathSlot& s, int kind, char (&buf)[kPathBytes]) {
  const uint32_t before = s.seq.load(std::memory_order_acquire);
  if (before % 2 != 0 || s.kind.load(std::memory_order_relaxed) != kind) return false;
  std::size_t j = 0;
  for (; j + 1 < kPathBytes; ++j) {
    // Acquired, so that seq is read again after every byte.
    buf[j] = s.path[j].load(std::memory_order_acquire);
    if (buf[j] == '\0') break;
  }
  buf[j] = '\0';
  return s.seq.load(std::memory_order_relaxed) == before;
}

constexpr int kFile = 1 + static_cast<int>(HiddenPath::Kind::file);
constexpr int kFolder = 1 + static_cast<int>(HiddenPath::Kind::folder);

void write_line() { platform::write_error_now(kInterruptedLine, sizeof kInterruptedLine - 1); }

void end_children() {
  for (std::atomic<int64_t>& slot : child_slots) {
    const int64_t v = slot.load(std::memory_order_acquire);
    if (v != 0) platform::end_child_now(v / 2, v % 2 == 1);
  }
}

// The noted files, then the noted folders, innermost first: a folder whose files are gone is
// empty once the folders inside it are removed, so a few rounds remove every noted folder.
void remove_noted() {
  char buf[kPathBytes];
  for (const PathSlot& s : path_slots) {
    if (read_slot(s, kFile, buf)) platform::remove_file_now(buf);
  }
  for (int round = 0; round < 16; ++round) {
    bool removed = false;
    for (const PathSlot& s : path_slots) {
      if (read_slot(s, kFolder, buf)) removed = platform::remove_folder_now(buf) || removed;
    }
    if (!removed) break;
  }
}

// Whoever comes second waits for the first to end korvel.
bool first_to_handle() { return !handling.exchange(true); }

[[noreturn]] void wait_for_the_end() { platform::wait_forever(); }

// The wait for the paths being made and the children being started (at most two seconds: a
// thread stopped for good must not hold korvel).
void wait_for_the_making() {
  for (int k = 0; k < 2000 && making.load() > 0; ++k) platform::sleep_ms(1);
}

// Runs once korvel is to end (core/platform.h says when and what follows).
void on_ending() {
  if (!first_to_handle()) wait_for_the_end();
  wait_for_the_making();
  end_children();
  platform::pause_for_ended_children();  // what they were creating appears, or never
  remove_noted();
  if (!quiet_line.load(std::memory_order_relaxed)) write_line();
}

}  // namespace

void install_interruption_handler() { platform::install_ending_handler(on_ending); }

void forget_inherited_notes(bool quiet) {
  for (PathSlot& s : path_slots) {
    if (!s.taken.load()) continue;
    write_slot(s, 0, "", 0);
    s.taken.store(false);
  }
  for (std::atomic<int64_t>& slot : child_slots) slot.store(0);
  making.store(0);  // what the parent was making is the parent's
  quiet_line.store(quiet);
}

bool interruption_underway() { return handling.load(); }

void stop_if_interrupted() {
  if (handling.load()) wait_for_the_end();
}

// The count goes up before the flag is read, and the handler sets the flag before it reads the
// count (both in one total order): either the handler waits for this path, or this thread sees
// the flag and makes nothing.
HiddenPath::HiddenPath(const std::string& path, Kind kind)
    : kind_(1 + static_cast<int>(kind)), making_(true) {
  making.fetch_add(1);
  if (handling.load()) {
    making.fetch_sub(1);
    wait_for_the_end();
  }
  if (path.size() >= kPathBytes) return;
  for (int k = 0; k < kPathSlots; ++k) {
    bool free = false;
    PathSlot& s = path_slots[k];
    if (!s.taken.compare_exchange_strong(free, true, std::memory_order_acquire)) continue;
    write_slot(s, 1 + static_cast<int>(kind), path.c_str(), path.size());
    slot_ = k;
    return;
  }
}

HiddenPath& HiddenPath::operator=(HiddenPath&& other) noexcept {
  if (this != &other) {
    release();
    slot_ = std::exchange(other.slot_, -1);
    kind_ = other.kind_;
    making_ = std::exchange(other.making_, false);
  }
  return *this;
}

void HiddenPath::made() {
  if (std::exchange(making_, false)) making.fetch_sub(1);
  stop_if_interrupted();
}

void HiddenPath::release() {
  if (std::exchange(making_, false)) making.fetch_sub(1);
  if (slot_ < 0) return;
  PathSlot& s = path_slots[std::exchange(slot_, -1)];
  write_slot(s, 0, "", 0);
  s.taken.store(false, std::memory_order_release);
}

ChildStart::ChildStart() {
  making.fetch_add(1);
  if (handling.load()) {
    making.fetch_sub(1);
    wait_for_the_end();
  }
}

void ChildStart::done() {
  if (!std::exchange(open_, false)) return;
  making.fetch_sub(1);
  stop_if_interrupted();
}

ChildToEnd::ChildToEnd(long pid, Kind kind) {
  if (pid <= 0) return;
  const int64_t v = int64_t{pid} * 2 + (kind == Kind::group ? 1 : 0);
  for (int k = 0; k < kChildSlots; ++k) {
    int64_t free = 0;
    if (child_slots[k].compare_exchange_strong(free, v, std::memory_order_release)) {
      slot_ = k;
      return;
    }
  }
}

ChildToEnd& ChildToEnd::operator=(ChildToEnd&& other) noexcept {
  if (this != &other) {
    release();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void ChildToEnd::release() {
  if (slot_ < 0) return;
  child_slots[std::exchange(slot_, -1)].store(0, std::memory_order_release);
}

std::string noted_paths() {
  std::string all;
  char buf[kPathBytes];
  for (const PathSlot& s : path_slots) {
    for (int kind : {kFile, kFolder}) {
      if (read_slot(s, kind, buf)) all.append(buf).append("\n");
    }
  }
  return all;
}

}  // namespace korvel
