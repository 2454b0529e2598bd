#include "input/motor_file.h"

#include <filesystem>

#include "core/errors.h"
#include "core/paths.h"
#include "core/platform.h"
#include "text/layout.h"
#include "text/list_input.h"

namespace korvel {

namespace {

constexpr std::size_t kWordLength = 90;

// The delays and the maker are fields of a line split at blanks, so each must be one word.
std::string read_word(ListReader& f) {
  const std::string text = f.read_text(kWordLength);
  const std::string_view word = trimmed(text);
  bool plain = !word.empty() && word.front() != ';';
  for (char c : word) plain = plain && static_cast<unsigned char>(c) > ' ';
  if (!plain) {
    throw FileError(f.path(), f.line(), FileError::Kind::unreadable, printable_text(word),
                    "uma palavra sem brancos, que nao comece por ;");
  }
  return std::string(word);
}

}  // namespace

void read_motor_file(Run& run) {
  MotorFile& motor = run.motor;
  motor = MotorFile{};
  motor.loaded_mass = run.in.M;
  const std::string path = motor_file_path();
  std::error_code ignored;
  if (!std::filesystem::exists(fs_path(path), ignored)) return;
  ListReader f = ListReader::open(path);
  motor.diameter = f.read_real();
  motor.length = f.read_real();
  motor.loaded_mass = f.read_real();
  motor.delays = read_word(f);
  motor.maker = read_word(f);
  motor.given = true;
}

}  // namespace korvel
