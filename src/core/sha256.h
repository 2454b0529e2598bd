#pragma once
// SHA-256 (FIPS 180-4): the digest that names a source file beside its name and size, so that a
// report can tell which bytes it came from. Fed in pieces of any size; the same bytes in any
// split give the same digest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest of every byte given so far; the object is spent afterwards.
  std::array<uint8_t, 32> finish();

 private:
  void block(const uint8_t* p);

  std::array<uint32_t, 8> h_;
  std::array<uint8_t, 64> buf_{};
  std::size_t used_ = 0;  // bytes waiting in buf_
  uint64_t length_ = 0;   // bytes given in all
};

// The digest of the bytes in 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);
std::string hex_digits(const std::array<uint8_t, 32>& digest);

}  // namespace korvel
