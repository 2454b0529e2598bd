#pragma once
// The fuzzer's bytes read one value at a time; past the end every byte reads as 0.

#include <cstddef>
#include <cstdint>
#include <cstring>

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int16_t int16() {
    const uint16_t high = byte();
    return static_cast<int16_t>(high << 8 | byte());
  }
  double real() {
    uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits = bits << 8 | byte();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  }
  // What has not been read yet.
  const uint8_t* rest() const { return data_ + (empty() ? size_ : pos_); }
  size_t rest_size() const { return empty() ? 0 : size_ - pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};
