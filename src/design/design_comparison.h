#pragma once
// The design beside the firing: the simulated curve moved in time so that its thrust rises
// through 5 % of its peak when the measured one does, the figures of both side by side with
// their difference (measured - predicted) / predicted, and the RMS of the thrust and pressure
// differences over the window both curves cover, in % of the measured peak: from the later
// start of the two (the simulation's first step, its thrust at ignition being zero) to the earlier
// of the measured window's end and the simulation's last step with a grain burning (the step after
// it, all burnt, falls at once to zero).

#include <string>
#include <vector>

#include "core/run.h"
#include "simulation/motor_simulation.h"

namespace korvel {

// A firing as the run measured it: its record, its burn between the 5 % rise and fall of the
// thrust, and the run's figures (Pmax and Pmed over the run's burn window).
struct MeasuredFiring {
  std::vector<double> t, F;       // the record, s and N
  std::vector<double> P;          // measured chamber pressure, Pa absolute; empty when not measured
  double t_start = 0, t_end = 0;  // the burn: the thrust's 5 % rise and its last 5 % fall, s
  double It = 0, Fmed = 0, Fmax = 0, tq = 0;  // N.s, N, N, s
  double M = 0;                               // propellant of the case, kg
  double Pmax = 0, Pmed = 0;                  // over the window, Pa; 0 without pressure
};

MeasuredFiring measured_firing(const Run& run);

// One figure of the table.
struct ComparedFigure {
  const char* name;  // It, Fmed, Fmax, tq, Pmax, Pmed, Isp
  const char* unit;  // of the values below
  double predicted = 0;
  double measured = 0;
  bool known = true;      // false: the firing did not measure it
  double difference = 0;  // (measured - predicted) / predicted, %
};

struct DesignComparison {
  double t5_predicted = 0;      // 5 % rise of the simulated thrust, s from ignition
  double t5_measured = 0;       // of the measured one, s on the record's scale
  double shift = 0;             // added to the simulated times
  std::vector<double> t;        // the simulated times, moved
  double t_from = 0, t_to = 0;  // the common window, s on the record's scale
  int samples = 0;              // measured samples inside it
  double rms_F = 0;             // % of the measured Fmax
  double rms_P = 0;             // % of the measured Pmax
  bool pressure = false;        // the firing measured the pressure
  std::vector<ComparedFigure> figures;
};

// The time at which F first reaches 5 % of its largest value, between the samples around it.
double rise_time(const std::vector<double>& t, const std::vector<double>& F);

// The time at which F last falls through 5 % of its largest value (the record's end when it
// does not).
double fall_time(const std::vector<double>& t, const std::vector<double>& F);

// The value of the curve (t, v) at time x, linear between its points, 0 outside.
double curve_at(const std::vector<double>& t, const std::vector<double>& v, double x);

// The time of the last step at which a grain still burns (the curve's last point before its
// fall to zero), s from ignition.
double burning_end(const DesignSimulation& s);

DesignComparison compare_design(const DesignSimulation& s, const MeasuredFiring& m);

}  // namespace korvel
