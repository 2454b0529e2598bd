#include "core/read_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "core/errors.h"
#include "core/platform.h"

namespace korvel {

std::string read_file(const std::string& path) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // The cause is told unless it is the plain one, that the file does not exist.
  auto failed = [&path](int error) {
    return FileError(path, 0, FileError::Kind::missing, "",
                     error == ENOENT ? std::string() : system_cause(error));
  };
  errno = 0;
  std::unique_ptr<std::FILE, Closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) throw failed(errno);
  constexpr std::size_t kReadBlock = 1 << 20;
  std::string bytes;
  std::uint64_t size = 0;
  const bool sized = platform::regular_file_size(f.get(), size);
  bytes.resize(sized ? static_cast<std::size_t>(size) + 1 : kReadBlock);
  std::size_t got = 0;
  for (;;) {
    got += std::fread(bytes.data() + got, 1, bytes.size() - got, f.get());
    if (got < bytes.size()) break;
    bytes.resize(bytes.size() + kReadBlock);  // the file is longer than it was said to be
  }
  if (std::ferror(f.get())) throw failed(errno);
  bytes.resize(got);
  return bytes;
}

}  // namespace korvel
