#pragma once
// A motor as the motor design tool describes it in its motor files (.ric): the grains from the
// head end to the nozzle, the nozzle, the propellant with its burn-rate law in pressure ranges,
// and the simulation's settings. Every value in SI units, as the file holds them.

#include <optional>
#include <string>
#include <vector>

#include "input/grain_file.h"

namespace korvel {

enum class GrainShape {
  bates,        // a cylinder with a round core, the outside bonded to the case
  end_burner,   // a solid cylinder that burns from its aft face only
  rod_and_tube  // a tube burning from its core outwards around a rod burning from its outside in
};

// Which flat ends of a grain do not burn.
enum class InhibitedEnds { neither, top, bottom, both };

// How many of the two ends do not burn.
int inhibited_count(InhibitedEnds e);

struct DesignGrain {
  GrainShape shape = GrainShape::bates;
  double diameter = 0;  // outer diameter, m (the tube's for a rod and tube)
  double length = 0;    // m
  double core = 0;      // core diameter, m (BATES; the tube's bore for a rod and tube)
  double rod = 0;       // rod diameter, m (rod and tube)
  double support = 0;   // diameter of the rod's support, which does not burn, m
  InhibitedEnds inhibited = InhibitedEnds::neither;
  long line = 0;  // line of the grain in its file
};

// The law r = a P^n and the gas of one pressure range [p_min, p_max].
struct PropellantTab {
  double p_min = 0;  // Pa
  double p_max = 0;  // Pa
  double a = 0;      // m/(s Pa^n)
  double n = 0;      // burn-rate exponent
  double k = 0;      // ratio of specific heats of the products
  double T = 0;      // combustion temperature, K
  double M = 0;      // molar mass of the products, kg/kmol
};

struct DesignPropellant {
  std::string name;
  double density = 0;  // kg/m3
  std::vector<PropellantTab> tabs;
};

struct DesignNozzle {
  double throat = 0;         // throat diameter, m
  double exit = 0;           // exit diameter, m
  double efficiency = 1;     // the thrust's efficiency, 0 to 1
  double div_angle = 15;     // divergence half angle, degrees
  double conv_angle = 55;    // convergence half angle, degrees
  double throat_length = 0;  // m
  double slag = 0;           // slag coefficient, (m Pa)/s
  double erosion = 0;        // erosion coefficient, m/(s Pa)
};

struct DesignConfig {
  double ambient = 101325;       // ambient pressure, Pa
  double timestep = 0.03;        // s
  double burnout_web = 2.54e-5;  // web left under which a grain is burnt out, m
  double burnout_thrust = 0.1;   // % of the peak thrust under which the burn has ended
};

// What a file fitted by korvel keeps beside the tool's keys (the top-level key `korvel`, which
// the tool does not read): the c* efficiency folded into each tab's T, the design's T of each
// tab and the design's nozzle efficiency. Empty (eta_cstar 0) in any other file.
struct FittedKeys {
  double eta_cstar = 0;
  std::vector<double> T_design;
  double efficiency_design = 0;
};

struct MotorDesign {
  std::string version;  // the file's format version, "0.4.0"
  std::vector<DesignGrain> grains;
  DesignNozzle nozzle;
  DesignPropellant propellant;
  DesignConfig config;
  FittedKeys fitted;
};

// The names the design tool gives the supported grain types, as a list for messages.
extern const char kSupportedGrains[];

// The propellant of the grains before they burn, kg.
double design_propellant_mass(const MotorDesign& d);

// The design's grain as korvel's grain file holds one: N equal BATES segments with the same
// inhibited ends (E: 0 none, 1 one, 2 both); none when the grains are of another kind or differ.
std::optional<Grain> design_bates_grain(const MotorDesign& d);

// The segments of korvel's grain as the design's BATES grains, from the head end to the nozzle
// (E inhibited ends: 0 neither, 1 the head end's, 2 both).
std::vector<DesignGrain> bates_design_grains(const Grain& g);

}  // namespace korvel
