#pragma once
// What the uncertainty budget needs from an imported record: the noise of its quiet baseline
// (standard deviation and lag-one autocorrelation), the standard uncertainty of the tare taken
// from that baseline, and the resolution of the readings. The noise is taken as first-order
// autoregressive: samples k apart correlate by rho^k, rho the lag-one autocorrelation.

#include <span>

namespace korvel {

struct BaselineNoise {
  long samples = 0;   // samples of the baseline
  double mean = 0;    // [N]
  double sd = 0;      // standard deviation, divided by samples - 1 [N]
  double rho = 0;     // lag-one autocorrelation, sum (x_k - mean)(x_k+1 - mean) over
                      // sum (x_k - mean)^2; 0 when the baseline does not vary
  double u_mean = 0;  // standard uncertainty of the mean, the tare [N]
};

// The noise of F[begin, end) (0 <= begin <= end <= F.size()) without the samples listed in
// outside (sorted, each in [begin, end): the spikes the tare left out). samples counts those
// kept; the lag-one sum takes the pairs of neighbours that are both kept.
BaselineNoise baseline_noise(std::span<const double> F, long begin, long end,
                             std::span<const long> outside = {});

// The variance of the mean of n samples of unit variance whose correlation at lag k is rho^k:
// (1/n^2) sum over j, k of rho^|j - k| = (1/n) (1 + 2 rho / (1 - rho) (1 - (1 - rho^n) /
// (n (1 - rho)))). 1/n for rho = 0; NaN for n < 1.
double correlated_mean_variance(long n, double rho);

// The resolution of a series of readings: the smallest step between two of its distinct
// values, 0 when it has fewer than two. Called on the force samples as the file gave them (in
// N, before any resampling onto a fixed rate, which makes values between the steps).
double reading_resolution(std::span<const double> values);

}  // namespace korvel
