#pragma once
// A load-cell calibration: the polynomial that turns the readings of the cell (counts, mV, the
// kilograms of a scale) into newtons, fitted by least squares to reference loads, and what its
// fit says about its own uncertainty. The fit is made on centred and scaled readings,
// z = (x - centro) / escala, which lie in [-1, 1] over the calibrated range; the same
// polynomial is also kept in the readings themselves, F = sum c[i] x^i.

#include <cstdint>
#include <vector>

namespace korvel {

struct Calibration {
  int32_t grau = 0;                // degree of the polynomial, 1 to 3
  std::vector<double> c;           // F = sum c[i] x^i, i = 0..grau [N per reading^i]
  double centro = 0;               // centre of the calibrated readings
  double escala = 1;               // half their range: z = (x - centro) / escala
  std::vector<double> a;           // F = sum a[k] z^k, k = 0..grau [N]
  std::vector<double> cov;         // covariance of a, (grau + 1)^2 values row by row [N2]
  std::vector<double> u_cargas;    // change of a when every reference load is off by its standard
                                   // uncertainty, all the same way [N]; empty when none was given
  double desvio_residual = 0;      // residual standard deviation of the fit [N]
  int32_t graus_de_liberdade = 0;  // points - (grau + 1)
  double limite_inferior = 0;      // lowest force the calibration vouches for, 2.4 desvio [N]
  int32_t pontos = 0;              // calibration points
  double leitura_minima = 0;       // the readings' range
  double leitura_maxima = 0;
  double carga_minima = 0;  // the reference loads' range [N]
  double carga_maxima = 0;
  bool histerese_medida = false;  // some load was read both loading and unloading
  double histerese = 0;           // largest difference unloading - loading at one load [N]
};

// F of a reading by the polynomial in the readings (Horner), as a user would apply it.
double calibrated_force(const Calibration& cal, double x);

// The centred reading z of a reading x.
double centred_reading(const Calibration& cal, double x);

// Whether F = sum a[k] z^k rises or falls strictly over the whole of -1 <= z <= 1: its slope
// keeps one sign, never 0, at both ends and at any turn of the slope between them. False for NaN.
bool monotonic(const std::vector<double>& a);

// The centred reading whose force is F: the root of sum a[k] z^k = F nearest the straight
// line's, by Newton's method from it (the polynomial is monotonic over the calibrated range).
double centred_reading_of_force(const Calibration& cal, double F);

}  // namespace korvel
