/*
 * Joins strings only: nothing here touches the disk or checks that a folder or file exists.
 */
#include "core/paths.h"

#include "core/platform.h"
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
  // With no folder in the path, find_last_of gives npos and npos + 1 wraps to 0, so the whole path
  // is the name: "x.txt" becomes ".x.txt" plus the ending.
  const std::size_t name = path.find_last_of(platform::folder_ends()) + 1;
  return path.substr(0, name) + "." + path.substr(name) + std::string(ending);
}

}  // namespace korvel
