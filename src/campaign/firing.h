#pragma once
// The figures of one firing that a campaign compares, taken from a complete run, and their
// passage from the run's process to the campaign's as text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run.h"

namespace korvel {

// The compared figures, in the order of the campaign's columns.
enum Figure {
  kIt,      // total impulse of the burn window [N.s]
  kItc,     // total impulse of the whole curve [N.s]
  kTq,      // burn time tf - ti [s]
  kTq5,     // burn time between 5 % of the peak [s]
  kFmed,    // mean thrust It/tq [N]
  kFmed5,   // mean thrust between 5 % of the peak [N]
  kFmax,    // largest thrust of the window [N]
  kIsp,     // mean specific impulse c/go [s]
  kPmax,    // largest reconstructed chamber pressure [bar]
  kPmaxM,   // largest measured chamber pressure [bar]
  kCstarM,  // characteristic velocity of the measured pressure [m/s]
  kCfM,     // thrust coefficient of the measured pressure
  kFigureCount
};

struct FigureName {
  const char* name;  // as the reports print it
  const char* unit;  // "" for a pure number
};
extern const std::array<FigureName, kFigureCount> kFigureNames;

struct Firing {
  std::string caso;                                       // trimmed, Windows-1252 as read
  std::string classe;                                     // trimmed class of the summary report
  std::string designation;                                // "K360", by the 5 %-of-peak rule
  std::array<std::optional<double>, kFigureCount> value;  // empty: the run has no such figure
  std::optional<double> U_Itc;  // expanded uncertainty (k = 2) of Itc [N.s]; empty without a
                                // budget
  std::optional<double> U_Is;   // of Is [s]; empty without a budget or a propellant mass
  // What the certification rules judge besides the figures.
  std::optional<double> delay;      // measured ejection delay tret [s]; empty without a charge
  std::string delays = "P";         // the stated delays of the motor file ("P", "6", "6-10-14")
  std::optional<double> p_site;     // the site's pressure [Pa]; empty when not known
  std::optional<double> Itc_sea;    // Itc at sea level [N.s]; empty without the correction
  std::optional<double> Fmed5_sea;  // Fmed5 at sea level [N]; empty without the correction
  // Against the ideal of the recorded formulation (core/run.h, Efficiencies): cstar_ideal
  // [m/s], eta_cstar, eta_Cf, eta_Isp and U of eta_Isp; empty without them.
  std::array<std::optional<double>, 5> efficiency;
  double t5 = 0;           // the 5 % rise on the time scale of <caso>_serie.csv [s]
  std::string series_csv;  // that file, relative to the firing's folder
  // The curve of the overlay plots: every k-th window sample (and the last), at most
  // kCurvePoints: time from the 5 % rise [s], thrust [N], reconstructed pressure [bar] and
  // measured pressure [bar] (NaN when the run has none).
  std::vector<std::array<double, 4>> curve;
};

// An image 1280 points wide shows no more; more would only make the plotter slower.
inline constexpr int kCurvePoints = 1000;
// The curve of a window of the rows given holds every step-th of them (and the last).
inline int32_t curve_step(int32_t rows) {
  return rows > kCurvePoints ? (rows + kCurvePoints - 1) / kCurvePoints : 1;
}

// The figures of a complete run.
Firing firing_of(const Run& run);

// One line per field; decode gives back exactly what encode was given, and nullopt for any
// text that encode did not write.
std::string encode(const Firing& f);
std::optional<Firing> decode(std::string_view text);

}  // namespace korvel
