/*
 * Builds motor files as text and pairs each with the figures the design tool stored for it, so
 * that tests can write a file into a case folder or parse it and compare the outcome. Small
 * builders write the config, grain and propellant sections, ric_0_4 joins them into one YAML
 * document, and the motor functions return that text with its results. Numbers travel as text, so
 * the digits reach the file exactly as typed. Nothing is shared or kept between calls.
 */
#pragma once
// Motor files of the motor design tool's own regression set (its test data, format 0.4.0),
// written out here with the same values, and the tool's stored results for each (Isp in s,
// burn time in s, propellant mass in kg). The 152 mm motor is also the design of the real
// firing in KORVEL_REALDATA (openmotor_o3800_*).

#include <string>
#include <vector>

namespace korvel::test {

// The motors below fill this by position, so the order of the fields must stay as it is: Isp, tq
// and M are all doubles, and a swap would still compile.
struct StoredMotor {
  const char* name;
  std::string ric;
  double Isp, tq, M;
};

// config and nozzle land inside braces, so they are bare "key: value" lists parted by commas.
// grains and propellant are indented blocks that must end with a newline, since the next key is
// appended straight after them.
inline std::string ric_0_4(const std::string& config, const std::string& grains,
                           const std::string& nozzle, const std::string& propellant) {
  // The version tuple is what the reader reports as "0.4.0".
  return "data:\n  config: {" + config + "}\n  grains:\n" + grains + "  nozzle: {" + nozzle +
         "}\n  propellant:\n" + propellant +
         "type: !!python/object/apply:uilib.fileIO.fileTypes [3]\n"
         "version: !!python/tuple [0, 4, 0]\n";
}

// Writes count identical segments, lengths in metres. A count of 0 gives an empty string, which
// leaves the grains key without a list.
inline std::string bates(int count, const char* core, const char* diameter, const char* length,
                         const char* ends = "Neither") {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += std::string("  - properties: {coreDiameter: ") + core + ", diameter: " + diameter +
           ",\n      inhibitedEnds: " + ends + ", length: " + length + "}\n    type: BATES\n";
  return out;
}

// Only the time step has to be given. The web threshold and ambient pressure have defaults, which
// the nozzleErosion motor replaces with its own rounder values.
inline std::string config(const char* timestep, const char* web = "0.00025400050800101603",
                          const char* amb = "101324.99674500001") {
  return std::string("ambPressure: ") + amb + ", burnoutThrustThres: 0.1, burnoutWebThres: " + web +
         ",\n    igniterPressure: 1034250.0000000001, mapDim: 750, maxMassFlux: "
         "1406.4697609001405,\n    maxPressure: 10342500.000000002, minPortThroat: 2.0, "
         "timestep: " +
         timestep;
}

// One law covers 0 to 6.895 MPa. The rate is a * P^n in m/s with P in Pa: at 5 MPa, 3.517e-05 *
// 5e6^0.3273 is about 0.0055, or 5.5 mm/s.
inline const char kCherryLimeade[] =
    "    density: 1680.0037644662068\n    name: MIT - Cherry Limeade\n    tabs:\n"
    "    - {a: 3.517054143255937e-05, k: 1.21, m: 23.67, maxPressure: 6895000.000000001,\n"
    "      minPressure: 0.0, n: 0.3273, t: 3500.0}\n";

inline const char kOceanWater[] =
    "    density: 1650.0\n    name: MIT - Ocean Water\n    tabs:\n"
    "    - {a: 1.467e-05, k: 1.25, m: 23.67, maxPressure: 6895000.0, minPressure: 0.0,\n"
    "      n: 0.382, t: 3500.0}\n";

// The five ranges join end to end, each maxPressure being the next minPressure. The laws nearly
// meet there: at 806715 Pa the first gives about 9.47 mm/s and the second 9.43. Where n is
// negative the rate falls as pressure rises.
inline const char kKnsbTabs[] =
    "    density: 1750.0\n    name: Nakka - KNSB\n    tabs:\n"
    "    - {a: 1.9253259619746373e-06, k: 1.1361, m: 39.9, maxPressure: 806715.0, minPressure: "
    "103425.0,\n      n: 0.625, t: 1520.0}\n"
    "    - {a: 0.6656608561590813, k: 1.1361, m: 39.9, maxPressure: 1503110.0, minPressure: "
    "806715.0,\n      n: -0.313, t: 1520.0}\n"
    "    - {a: 0.009528121181782798, k: 1.1361, m: 39.9, maxPressure: 3792250.0, minPressure: "
    "1503110.0,\n      n: -0.0145, t: 1520.0}\n"
    "    - {a: 2.709667768835332e-06, k: 1.1361, m: 39.9, maxPressure: 7032900.0, minPressure: "
    "3792250.0,\n      n: 0.5245, t: 1520.0}\n"
    "    - {a: 0.00417677261069904, k: 1.1361, m: 39.9, maxPressure: 10673460.0, minPressure: "
    "7032900.0,\n      n: 0.059, t: 1520.0}\n";

// The BATES motors of the tool's regression set with its stored results.
inline std::vector<StoredMotor> stored_bates_motors() {
  // Tests pick motors by index, 0 for the two-segment one and 4 for the 152 mm one, so a new motor
  // belongs at the end. The masses follow from the geometry: for "simple", 1680 * pi/4 *
  // (0.08306^2 - 0.03175^2) * 2 * 0.1397 is about 2.17 kg.
  return {
      {"simple",
       ric_0_4(config("0.03"),
               bates(2, "0.031750063500127004", "0.08305816611633224", "0.13970027940055882"),
               "convAngle: 65.0, divAngle: 15.0, efficiency: 0.9, exit: 0.034925069850139705,\n"
               "    throat: 0.013970027940055883, throatLength: 0.0038100076200152403",
               kCherryLimeade),
       231, 4.59, 2.1718},
      {"tiny",
       ric_0_4(config("0.01"),
               bates(1, "0.008255016510033021", "0.025400050800101603", "0.04572009144018289"),
               "convAngle: 65.0, divAngle: 15.0, efficiency: 0.8, exit: 0.007620015240030481,\n"
               "    throat: 0.0030480060960121924, throatLength: 0.0010160020320040641",
               kCherryLimeade),
       201.563, 1.5, 0.035},
      {"tabular",
       ric_0_4(config("0.03"),
               bates(3, "0.015875031750063502", "0.04483108966217933", "0.0793751587503175"),
               "convAngle: 65.0, divAngle: 15.0, efficiency: 0.9, exit: 0.025400050800101603,\n"
               "    throat: 0.009144018288036578, throatLength: 0.0012700025400050803",
               kKnsbTabs),
       119.342, 1.71, 0.5756},
      {"nozzleErosion",
       ric_0_4(config("0.03", "0.000254", "101325.0"),
               bates(4, "0.028575057150114304", "0.08305816611633224", "0.15240030480060962"),
               "convAngle: 65.0, divAngle: 15.0, efficiency: 0.9, erosionCoeff: "
               "4.825985676813436e-11,\n    exit: 0.05715011430022861, slagCoeff: 0.0, throat: "
               "0.020320040640081284, throatLength: 0.0025400050800101605",
               kCherryLimeade),
       229.409, 5.13, 4.8929},
      {"o3800",
       ric_0_4(config("0.03"),
               bates(4, "0.04368808737617476", "0.12735585471170943", "0.20955041910083821"),
               "convAngle: 65.0, divAngle: 15.0, efficiency: 0.9, exit: 0.10160020320040641,\n"
               "    throat: 0.02921005842011684, throatLength: 0.012700025400050802",
               kOceanWater),
       218.392, 7.89, 15.545},
  };
}

// The tool's rod and tube motor (inhibited ends, no support diameter before 0.5).
inline StoredMotor rod_and_tube_motor() {
  // The grain is spelled out because bates() writes only its own type. The rod's radius and the
  // tube's wall are both 38.4 mm, so at equal rates they burn through together.
  return {"rodtube",
          ric_0_4(config("0.03"),
                  "  - properties: {coreDiameter: 0.10731521463042927, diameter: "
                  "0.1841503683007366,\n      inhibitedEnds: Both, length: 0.9144018288036577, "
                  "rodDiameter: 0.07683515367030735}\n    type: Rod and Tube\n",
                  "convAngle: 65.0, divAngle: 15.0, efficiency: 0.9, exit: 0.12065024130048262,\n"
                  "    throat: 0.04191008382016764, throatLength: 0.010160020320040642",
                  kCherryLimeade),
          236.732, 6.39, 34.1487};
}

}  // namespace korvel::test
