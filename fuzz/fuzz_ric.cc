// The design tool's motor files (.ric) on arbitrary bytes: a file either reads, and then the
// fitted file written from it reads back to the same design, or gives a FileError naming it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "input/ric_file.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = "fuzz.ric";
  try {
    MotorDesign d = motor_design_from_text(bytes, path);
    d.fitted = {0.93, {}, d.nozzle.efficiency};
    for (const PropellantTab& t : d.propellant.tabs) d.fitted.T_design.push_back(t.T);
    const MotorDesign back = motor_design_from_text(fitted_ric_text(bytes, path, d), "back.ric");
    if (back.grains.size() != d.grains.size() ||
        back.propellant.tabs.size() != d.propellant.tabs.size() ||
        back.nozzle.throat != d.nozzle.throat || back.fitted.eta_cstar != 0.93)
      std::abort();
    for (std::size_t i = 0; i < d.propellant.tabs.size(); ++i)
      if (back.propellant.tabs[i].a != d.propellant.tabs[i].a) std::abort();
  } catch (const FileError& e) {
    if (e.path != path) std::abort();
  }
  return 0;
}
