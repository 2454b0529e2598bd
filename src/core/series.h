#pragma once
// A per-sample series: one double per line of the load-cell record, numbered 1..nc like the
// samples themselves, zero when created.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace korvel {

class Series {
 public:
  Series() = default;
  // calloc: a large series comes as zero pages, touched first by the phase that fills it.
  explicit Series(int nc)
      : v_(static_cast<double*>(
            std::calloc(nc > 0 ? static_cast<std::size_t>(nc) : 1, sizeof(double)))),
        size_(nc > 0 ? nc : 0) {
    if (!v_) throw std::bad_alloc();
  }
  Series(const Series& other) : Series(other.size_) {
    if (size_ > 0)
      std::memcpy(v_.get(), other.v_.get(), sizeof(double) * static_cast<std::size_t>(size_));
  }
  Series(Series&&) noexcept = default;
  Series& operator=(const Series& other) {
    if (this != &other) *this = Series(other);
    return *this;
  }
  Series& operator=(Series&&) noexcept = default;

  double& operator()(int i) { return v_[static_cast<std::size_t>(i - 1)]; }
  double operator()(int i) const { return v_[static_cast<std::size_t>(i - 1)]; }
  int size() const { return size_; }
  double* data() { return v_.get(); }
  const double* data() const { return v_.get(); }

 private:
  struct Free {
    void operator()(double* p) const { std::free(p); }
  };
  std::unique_ptr<double[], Free> v_;
  int size_ = 0;
};

}  // namespace korvel
