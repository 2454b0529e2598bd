#pragma once
// A per-sample series: one double per line of the load-cell record, numbered 1..nc like the
// samples themselves, zero when created.

#include <cstddef>
#include <vector>

class Series {
 public:
  Series() = default;
  explicit Series(int nc) : v_(static_cast<std::size_t>(nc), 0.0) {}

  double& operator()(int i) { return v_[static_cast<std::size_t>(i - 1)]; }
  double operator()(int i) const { return v_[static_cast<std::size_t>(i - 1)]; }
  int size() const { return static_cast<int>(v_.size()); }
  double* data() { return v_.data(); }
  const double* data() const { return v_.data(); }

 private:
  std::vector<double> v_;
};
