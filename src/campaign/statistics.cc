/*
 * Compares the firings figure by figure in three passes, for the mean, the standard deviation and
 * each firing's deviation and mark, each pass needing the results of the one before.
 */
#include "campaign/statistics.h"

#include <cmath>

namespace korvel {

std::vector<FigureStats> compare_firings(const std::vector<Firing>& firings) {
  std::vector<FigureStats> all;
  for (std::size_t k = 0; k < kFigureCount; ++k) {
    FigureStats st;
    st.figure = static_cast<Figure>(k);
    double sum = 0;
    for (const Firing& f : firings) {
      if (!f.value[k]) continue;
      ++st.n;
      sum += *f.value[k];
    }
    if (st.n == 0) continue;
    st.mean = sum / st.n;
    double squares = 0;
    for (const Firing& f : firings) {
      if (f.value[k]) squares += (*f.value[k] - st.mean) * (*f.value[k] - st.mean);
    }
    // With one firing this is 0 / 0, NaN, and the comparison for the mark below is then false.
    st.sd = std::sqrt(squares / (st.n - 1));
    st.cv = st.sd * 100 / st.mean;
    for (const Firing& f : firings) {
      if (!f.value[k]) {
        // An empty entry keeps deviation and marked in step with firings.
        st.deviation.push_back(std::nullopt);
        st.marked.push_back(false);
        continue;
      }
      const double x = *f.value[k];
      st.deviation.push_back((x - st.mean) * 100 / st.mean);
      st.marked.push_back(std::fabs(x - st.mean) > 2 * st.sd);
    }
    all.push_back(st);
  }
  return all;
}

}  // namespace korvel
