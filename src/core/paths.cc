#include "core/paths.h"

#include "core/trimmed.h"

namespace korvel {

std::string input_path(std::string_view name) { return kInputFolder + std::string(trimmed(name)); }

std::string result_path(const Inputs& in, std::string_view suffix) {
  return kResultFolder + std::string(trimmed(in.caso)) + std::string(suffix);
}

std::string motor_file_path() { return input_path(kMotorFileName); }

std::string origin_file_path() { return input_path(kOriginFileName); }

std::string uncertainty_file_path() { return input_path(kUncertaintyFileName); }

std::string plot_script_path(int k) {
  return kScriptFolder + std::string("korvel_curva_F-t") + std::to_string(k) + ".gnu";
}

std::string hidden_path(const std::string& path, std::string_view ending) {
#ifdef _WIN32
  const std::size_t name = path.find_last_of("/\\:") + 1;  // C:\x\y.txt, C:y.txt, ./y.txt
#else
  const std::size_t name = path.rfind('/') + 1;
#endif
  return path.substr(0, name) + "." + path.substr(name) + std::string(ending);
}

}  // namespace korvel
