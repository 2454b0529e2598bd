/*
 * Shifts the finished certification figures by a constant pressure force on the nozzle exit, so
 * certify_motor must run first.
 */
#include "analysis/sea_level.h"

#include <cmath>

#include "analysis/classification.h"
#include "core/constants.h"
#include "numeric/correctly_rounded.h"

namespace korvel {

namespace {

constexpr double kLapseRate = 0.0065;            // [K/m]
constexpr double kSeaLevelTemperature = 288.15;  // [K]
constexpr double kExponent = 5.255877;           // g0 M0 / (R* L) of the 1976 standard
constexpr double kEarthRadius = 6356766;         // r0 of the geopotential altitude [m]

}  // namespace

double standard_atmosphere_pressure(double altitude) {
  // The negated test turns a NaN altitude into a NaN pressure as well.
  if (!(altitude >= 0 && altitude <= kStandardAtmosphereTop)) return NAN;
  const double h = kEarthRadius * altitude / (kEarthRadius + altitude);  // geopotential
  return kSeaLevelPressure * cr_pow(1 - kLapseRate * h / kSeaLevelTemperature, kExponent);
}

void correct_to_sea_level(Run& run) {
  SeaLevel& sea = run.sea;
  // Clears earlier results, so that an early return leaves present false.
  sea = SeaLevel{};
  const MotorFile& motor = run.motor;
  const Certification& c = run.cert;
  double p_site = motor.pressao_local;
  if (std::isnan(p_site)) {
    p_site = standard_atmosphere_pressure(motor.altitude);
    sea.from_altitude = true;
  }
  // A NaN pressure from an altitude out of range also stops here, with from_altitude already true.
  if (!(p_site > 0) || !(run.in.De > 0) || !c.burn || !std::isfinite(c.tb)) return;
  sea.present = true;
  sea.p_site = p_site;
  sea.Ae = kQuarterPi * run.in.De * run.in.De;
  // Negative below sea-level pressure: p_site = 90000 and De = 0.05 give about -22.2 N.
  sea.dF = (p_site - kSeaLevelPressure) * sea.Ae;
  sea.It_total = c.It_total + sea.dF * c.tb;
  sea.It_window = c.It_window + sea.dF * c.tb;
  sea.Favg = c.Favg + sea.dF;
  sea.Fpk = c.Fpk + sea.dF;
  sea.Is = sea.It_total / (run.in.M * kGo);
  // The class can change: 650 N.s less 22.2 N over 1 s is 627.8, so J becomes I.
  sea.classe = motor_class(sea.It_total);
}

}  // namespace korvel
