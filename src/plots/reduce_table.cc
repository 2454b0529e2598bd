#include "plots/reduce_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "core/hidden_files.h"
#include "core/platform.h"
#include "core/worker_threads.h"
#include "plots/pixel_columns.h"

namespace korvel {

namespace {

// A row: the time in F12.7, sixteen values in 1PE15.6, CR LF.
constexpr int64_t kTimeWidth = 12;
constexpr int64_t kValueWidth = 15;
constexpr int64_t kLastColumn = 17;
constexpr int64_t kRowBytes = kTimeWidth + (kLastColumn - 1) * kValueWidth + 2;
// Rows read at once by one part. The fewest rows worth a part of their own are those of a
// record worth its readers (core/worker_threads.h).
constexpr int64_t kBlockRows = 4096;

constexpr int64_t kDefaultThreshold = 50000;

bool digit(char c) { return c >= '0' && c <= '9'; }

// The leading blanks and the sign of a right-justified field; false when nothing follows.
bool skip_sign(std::string_view f, std::size_t& j, bool& negative) {
  while (j < f.size() && f[j] == ' ') ++j;
  negative = j < f.size() && f[j] == '-';
  if (negative) ++j;
  return j < f.size();
}

// "[-]d+.ddddddd" (F12.7) as a whole number of 1e-7; false for anything else.
bool key_of_f(std::string_view f, int64_t& key) {
  std::size_t j = 0;
  bool negative = false;
  if (!skip_sign(f, j, negative)) return false;
  int64_t v = 0;
  int whole = 0, fraction = 0;
  for (; j < f.size() && digit(f[j]); ++j, ++whole) v = 10 * v + (f[j] - '0');
  if (whole == 0 || j == f.size() || f[j] != '.') return false;
  for (++j; j < f.size() && digit(f[j]); ++j, ++fraction) v = 10 * v + (f[j] - '0');
  if (fraction != 7 || j != f.size()) return false;
  key = negative ? -v : v;
  return true;
}

// "[-]d.ddddddE[+-]dd" right-justified in 15 (1PE15.6) as an integer that orders as the values
// do: zero is 0, and a value m.mmmmmm 10^e (m not zero) is +-((e + 100) 10^7 + mmmmmmm), below
// 2^31 for |e| < 100.
bool key_of_e(std::string_view field, int32_t& key) {
  if (field.size() != 15) return false;
  const char* f = field.data();
  // A byte that is not a digit gives more than 9.
  const auto d = [f](int j) { return static_cast<unsigned>(f[j] - '0'); };
  const unsigned m0 = d(3), m1 = d(5), m2 = d(6), m3 = d(7), m4 = d(8), m5 = d(9), m6 = d(10);
  const unsigned e0 = d(13), e1 = d(14);
  const bool digits = !((m0 > 9) | (m1 > 9) | (m2 > 9) | (m3 > 9) | (m4 > 9) | (m5 > 9) | (m6 > 9) |
                        (e0 > 9) | (e1 > 9));
  const bool marks = f[0] == ' ' && f[1] == ' ' && (f[2] == ' ' || f[2] == '-') && f[4] == '.' &&
                     f[11] == 'E' && (f[12] == '+' || f[12] == '-');
  if (!(digits && marks)) return false;
  const auto m = static_cast<int32_t>(
      ((((((m0 * 10 + m1) * 10 + m2) * 10 + m3) * 10 + m4) * 10 + m5) * 10) + m6);
  if (m == 0) {
    key = 0;
    return true;
  }
  if (m0 == 0) return false;  // not normalized
  int32_t e = static_cast<int32_t>(e0 * 10 + e1);
  if (f[12] == '-') e = -e;
  const int32_t v = (e + 100) * 10000000 + m;
  key = f[2] == '-' ? -v : v;
  return true;
}

int64_t file_size(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = fs_path(path);
  if (!std::filesystem::is_regular_file(p, ec) || ec) return -1;
  const std::uintmax_t size = std::filesystem::file_size(p, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

}  // namespace

std::string plot_area_commands(const std::string& file) {
  return "set print '" + file +
         "'\n"
         "print sprintf('%d %d %.17g %.17g', GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_X_MIN, "
         "GPVAL_X_MAX)\n"
         "set print\n";
}

std::optional<PlotArea> read_plot_area(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  PlotArea a;
  std::string rest;
  if (!(in >> a.left >> a.right >> a.x_min >> a.x_max) || (in >> rest)) return std::nullopt;
  if (!(a.right > a.left) || !std::isfinite(a.x_min) || !std::isfinite(a.x_max) ||
      !(a.x_max > a.x_min)) {
    return std::nullopt;
  }
  return a;
}

int64_t reduction_threshold() {
  const char* value = std::getenv("KORVEL_REDUCAO");
  if (value == nullptr || *value == '\0') return kDefaultThreshold;
  char* end = nullptr;
  const long long rows = std::strtoll(value, &end, 10);
  if (*end != '\0' || rows < 0) return kDefaultThreshold;
  return std::max<int64_t>(rows, kImageWidth);
}

std::optional<PlotTable> PlotTable::read(const std::string& path, int64_t rows,
                                         const std::vector<int>& columns) {
  const int64_t size = file_size(path);
  if (rows <= 0 || size < rows * kRowBytes) return std::nullopt;
  PlotTable t;
  t.path_ = path;
  t.rows_ = rows;
  t.header_bytes_ = size - rows * kRowBytes;
  for (int c : columns) {
    if (c < 2 || c > kLastColumn) continue;
    if (std::find(t.columns_.begin(), t.columns_.end(), c) != t.columns_.end()) continue;
    t.columns_.push_back(c);
  }
  t.time_.resize(static_cast<std::size_t>(rows));
  t.values_.resize(t.columns_.size());
  for (std::vector<int32_t>& v : t.values_) v.resize(static_cast<std::size_t>(rows));
  const std::size_t parts = static_cast<std::size_t>(
      std::clamp<int64_t>(rows / std::max(pool_limits().min_record_samples, 1), 1,
                          std::max<int64_t>(usable_cores(), 1)));
  // Per part: its rows were all of the form; per part and column: its fields were.
  std::vector<char> whole(parts, 1);
  std::vector<std::vector<char>> plain(parts, std::vector<char>(t.columns_.size(), 1));
  run_in_parts(parts, [&](std::size_t k) {
    const int64_t first = rows * static_cast<int64_t>(k) / static_cast<int64_t>(parts);
    const int64_t last = rows * static_cast<int64_t>(k + 1) / static_cast<int64_t>(parts);
    std::ifstream in(fs_path(path), std::ios::binary);
    if (k == 0 && t.header_bytes_ > 0) {
      // The header ends with its line, a comment (the column titles); a row given too few
      // would be taken for its end.
      const int64_t tail = std::min<int64_t>(t.header_bytes_, 4096);
      std::string ending(static_cast<std::size_t>(tail), '\0');
      in.seekg(t.header_bytes_ - tail);
      if (!in.read(ending.data(), tail) || ending.back() != '\n') {
        whole[k] = 0;
      } else {
        const std::size_t start = ending.find_last_of('\n', ending.size() - 2);
        const std::size_t line = start == std::string::npos ? 0 : start + 1;
        if (start == std::string::npos && tail != t.header_bytes_) whole[k] = 0;
        if (ending[line] != '#') whole[k] = 0;
      }
    }
    in.seekg(t.header_bytes_ + first * kRowBytes);
    std::string block(static_cast<std::size_t>(kBlockRows * kRowBytes), '\0');
    for (int64_t i = first; i < last && whole[k]; i += kBlockRows) {
      const int64_t n = std::min(kBlockRows, last - i);
      if (!in.read(block.data(), n * kRowBytes)) {
        whole[k] = 0;
        break;
      }
      for (int64_t r = 0; r < n; ++r) {
        const std::string_view row(block.data() + r * kRowBytes, kRowBytes);
        const auto at = static_cast<std::size_t>(i + r);
        if (row[kRowBytes - 2] != '\r' || row[kRowBytes - 1] != '\n' ||
            !key_of_f(row.substr(0, kTimeWidth), t.time_[at])) {
          whole[k] = 0;
          break;
        }
        for (std::size_t c = 0; c < t.columns_.size(); ++c) {
          const auto from =
              static_cast<std::size_t>(kTimeWidth + (t.columns_[c] - 2) * kValueWidth);
          if (!key_of_e(row.substr(from, kValueWidth), t.values_[c][at])) plain[k][c] = 0;
        }
      }
    }
  });
  if (std::find(whole.begin(), whole.end(), 0) != whole.end()) return std::nullopt;
  t.reducible_.assign(t.columns_.size(), true);
  for (std::size_t c = 0; c < t.columns_.size(); ++c) {
    for (std::size_t k = 0; k < parts; ++k) t.reducible_[c] = t.reducible_[c] && plain[k][c];
  }
  return t;
}

const std::vector<int32_t>* PlotTable::values(int column) const {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (columns_[c] == column) return &values_[c];
  }
  return nullptr;
}

bool PlotTable::reducible(int column) const {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (columns_[c] == column) return reducible_[c];
  }
  return false;
}

std::vector<int64_t> PlotTable::extreme_rows(const std::vector<int>& curves) const {
  std::vector<const std::vector<int32_t>*> ys;
  for (int c : curves) {
    if (const std::vector<int32_t>* v = values(c)) ys.push_back(v);
  }
  return korvel::extreme_rows(
      rows_, [this](int64_t i) { return time_[static_cast<std::size_t>(i)]; }, ys.size(),
      [&ys](std::size_t y, int64_t i) { return (*ys[y])[static_cast<std::size_t>(i)]; });
}

std::vector<int64_t> PlotTable::reduced_rows(const std::vector<int>& curves,
                                             const PlotArea& area) const {
  std::vector<const std::vector<int32_t>*> ys;
  for (int c : curves) {
    if (const std::vector<int32_t>* v = values(c)) ys.push_back(v);
  }
  // The place of a time x (pixel_position) taken as a + key b, here x = key 1e-7, which differs
  // from it by far less than the margin kept at the columns' edges.
  const double scale = (area.right - area.left) / (area.x_max - area.x_min);
  const double a = area.left + 0.5 - area.x_min * scale;
  const double b = 1e-7 * scale;
  return pixel_column_rows(
      rows_,
      [this, a, b](int64_t i) {
        return a + static_cast<double>(time_[static_cast<std::size_t>(i)]) * b;
      },
      ys.size(), [&ys](std::size_t y, int64_t i) { return (*ys[y])[static_cast<std::size_t>(i)]; });
}

bool PlotTable::write_rows(const std::string& path, const std::vector<int64_t>& rows) const {
  std::ifstream in;
  in.rdbuf()->pubsetbuf(nullptr, 0);  // rows far apart: no buffer refilled for each
  in.open(fs_path(path_), std::ios::binary);
  std::string text(static_cast<std::size_t>(header_bytes_), '\0');
  if (!in.read(text.data(), header_bytes_)) return false;
  text.reserve(text.size() + rows.size() * static_cast<std::size_t>(kRowBytes));
  for (std::size_t j = 0; j < rows.size();) {
    // Rows that follow one another are read at once.
    std::size_t end = j + 1;
    while (end < rows.size() && rows[end] == rows[end - 1] + 1) ++end;
    const auto n = static_cast<std::size_t>(end - j) * static_cast<std::size_t>(kRowBytes);
    const std::size_t at = text.size();
    text.resize(at + n);
    in.seekg(header_bytes_ + rows[j] * kRowBytes);
    if (!in.read(text.data() + at, static_cast<std::streamsize>(n))) return false;
    j = end;
  }
  return write_noted_file(path, text);
}

}  // namespace korvel
