/*
 * Reads a firing's full curve back from its series file and returns it only when it agrees with
 * the thinned curve the firing carries. whole_curve converts each row to the firing's units and
 * time scale, thins the result by the same curve_step and compares the points bit for bit. Any
 * difference gives nullopt, so a file whose curve has changed since the run is not taken for this
 * firing's.
 */
#include "campaign/overlay_curves.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "campaign/campaign_report.h"
#include "core/constants.h"
#include "core/errors.h"
#include "core/read_file.h"

namespace korvel {

namespace {

// The same double, NaN equal to NaN.
bool same(double a, double b) {
  // NaN needs its own case because the pressure of an unmeasured firing is NaN in both curves. For
  // the rest memcmp is stricter than ==: 0.0 and -0.0 differ.
  return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_point(const CurvePoint& a, const CurvePoint& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (!same(a[k], b[k])) return false;
  }
  return true;
}

// The fields of one record of numbers (no quotes), at most `most`; false when it has more.
bool fields_of(std::string_view line, std::string_view* fields, std::size_t most,
               std::size_t& count) {
  count = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = line.find(',', from);
    // Tested before the store, so a record with too many fields cannot write past the caller's
    // array.
    if (count == most) return false;
    fields[count++] = line.substr(from, comma == std::string_view::npos ? comma : comma - from);
    if (comma == std::string_view::npos) return true;
    from = comma + 1;
  }
}

bool finite_number(std::string_view text, double& x) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
  // from_chars also accepts "inf" and "nan", hence the last test.
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(x);
}

}  // namespace

std::optional<std::vector<CurvePoint>> whole_curve(const std::string& folder, const Firing& f) {
  std::string text;
  try {
    text = read_file(output_path(folder, f.series_csv));
  } catch (const FileError&) {
    return std::nullopt;
  }
  // Columns t, F, Ii, P0, fm, c_inst, FP, FQML and, with a measured pressure, Pm.
  const bool measured = f.value[kPmaxM].has_value();
  // At most 9, the size of fields below. The count must match exactly, so a file with a pressure
  // column is refused for a firing without that figure.
  const std::size_t columns = measured ? 9 : 8;
  std::vector<CurvePoint> curve;
  std::size_t at = text.find("\r\n");
  if (at == std::string::npos) return std::nullopt;
  at += 2;
  std::string_view fields[9];
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) return std::nullopt;  // a last record cut short
    const std::string_view line(text.data() + at, end - at);
    at = end + 2;
    std::size_t count = 0;
    if (!fields_of(line, fields, columns, count) || count != columns) return std::nullopt;
    double t = 0, F = 0, P0 = 0, Pm = NAN;
    if (!finite_number(fields[0], t) || !finite_number(fields[1], F) ||
        !finite_number(fields[3], P0) || (measured && !finite_number(fields[8], Pm))) {
      return std::nullopt;
    }
    // The same operations in the same order as in firing_of, which the exact comparison below
    // depends on.
    curve.push_back({t - f.t5, F, P0 / kPascalsPerBar, measured ? Pm / kPascalsPerBar : NAN});
  }
  // The firing's own curve: every step-th row and the last.
  const auto rows = static_cast<int32_t>(curve.size());
  // Past this test rows is at least 1 and its cast lost nothing, so rows - 1 and curve.back() are
  // valid.
  if (curve.empty() || curve.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  const int32_t step = curve_step(rows);
  std::size_t k = 0;
  for (int32_t j = 0; j < rows; j += step, ++k) {
    if (k >= f.curve.size() || !same_point(curve[static_cast<std::size_t>(j)], f.curve[k]))
      return std::nullopt;
  }
  if ((rows - 1) % step != 0) {
    if (k >= f.curve.size() || !same_point(curve.back(), f.curve[k])) return std::nullopt;
    ++k;
  }
  // k is now the number of points matched; 2501 rows with a step of 3 give 834 and the last row,
  // 835. A firing with more points than that belongs to a longer curve.
  if (k != f.curve.size()) return std::nullopt;
  return curve;
}

}  // namespace korvel
