// The equilibrium's readers and solver on arbitrary bytes: the first byte chooses the reader of
// thermo.inp records, of an ingredient file, or a formulation (the rest of the bytes, then a
// chamber pressure and an area ratio from its last bytes) solved into an ideal rocket. A reader
// either reads or gives a FileError naming the file; a formulation either gives finite figures or
// a CaseError or FileError: the solver never returns NaN and never loops.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "thermo/formulation_file.h"
#include "thermo/ingredients.h"
#include "thermo/rocket.h"
#include "thermo/thermo_data.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 3);
  try {
    switch (data[0] % 3) {
      case 0:
        read_thermo_records(bytes, "fuzz.inp");
        break;
      case 1: {
        IngredientLibrary library;
        library.add_file(bytes, "fuzz.txt");
        break;
      }
      default: {
        const IngredientLibrary library;
        const std::vector<FormulationPart> parts =
            read_formulation(formulation_parts(bytes, "fuzz.txt"), library);
        const ProductSystem sys(reactants_of(parts));
        const double pc = 1e5 * (1.5 + data[size - 2] % 200);  // 1.5 to 200.5 bar
        const double eps = 1 + data[size - 1] % 40;
        const RocketResult r = ideal_rocket(sys, pc, {false, eps}, data[0] % 2 == 0);
        if (!std::isfinite(r.chamber.state.t) || !std::isfinite(r.chamber.state.gamma_s))
          std::abort();
        if (r.throat.computed && !(std::isfinite(r.cstar) && r.cstar > 0)) std::abort();
        if (r.exit.computed && !(std::isfinite(r.isp_vacuum) && r.isp_vacuum > 0)) std::abort();
      }
    }
  } catch (const FileError& e) {
    if (e.path != "fuzz.inp" && e.path != "fuzz.txt") std::abort();
  } catch (const CaseError&) {
  }
  return 0;
}
