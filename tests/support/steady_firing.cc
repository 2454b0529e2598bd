/*
 * Samples a trapezoid of pressure into text rows of time, thrust and pressure, then writes the
 * inputs that go with it.
 */
#include "support/steady_firing.h"

#include <cstdio>
#include <string>

namespace korvel {

void write_steady_firing(const CaseFolder& dir, double cstar, double share,
                         const std::function<double(double p)>& thrust) {
  constexpr double pc = SteadyFiring::pc, pa = SteadyFiring::pa, ag = SteadyFiring::ag;
  std::string record;
  for (int i = 0; i <= 1300; ++i) {
    const double t = i / 1000.0;
    double p = pa;
    // Linear ramp: at t = 0.105 the pressure is halfway between pa and pc.
    if (t > 0.1 && t < 0.11) p = pa + (pc - pa) * (t - 0.1) / 0.01;
    if (t >= 0.11 && t <= 1.11) p = pc;
    if (t > 1.11 && t < 1.12) p = pc - (pc - pa) * (t - 1.11) / 0.01;
    char line[96];
    std::snprintf(line, sizeof line, "%.3f %.9g %.9g\n", t, thrust(p), p);
    record += line;
  }
  CaseInputs in;
  in.ti = "0.1";
  in.tf = "1.12";
  // Solves share * cstar = ag * integral / M for M; a smaller share gives a larger mass.
  in.M = std::to_string(ag * SteadyFiring::integral / (share * cstar));
  in.w = "1000";
  in.nmax = "2000";
  dir.write_inputs(in);
  dir.write("entrada/registro.txt", record);
}

}  // namespace korvel
