#pragma once
// The few operations whose system calls differ between Linux and Windows, each behind one
// function (with output.h, worker_threads.h, fp_mode.h, plots/run_command.h and the campaign's
// child processes, the only places that call the system directly). Everything else uses the
// standard library and std::filesystem, through fs_path for any name it is given.
//
// Names of files and folders are bytes: on Windows in the system's code page, as the command
// line, the input files and the C library's fopen have them; elsewhere as they stand.

#include <filesystem>
#include <string>
#include <string_view>

namespace korvel {

// The name as std::filesystem reads it (on Windows converted from the system's code page), and
// back.
std::filesystem::path fs_path(std::string_view name);
std::string path_name(const std::filesystem::path& path);

// At start-up: the standard streams pass their bytes as they stand, CR LF where the program
// writes CR LF and LF where it writes LF (Windows would otherwise write CR LF for every LF).
void use_binary_standard_streams();

// Makes the folder the working folder of the process; 0, or the system's error number.
int enter_folder(const std::string& folder);

}  // namespace korvel
