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
#ifdef _WIN32
// Text in the system's code page as UTF-16, for the wide calls of Windows.
std::wstring wide_text(std::string_view text);
#endif

// At start-up: the standard streams pass their bytes as they stand, CR LF where the program
// writes CR LF and LF where it writes LF (Windows would otherwise write CR LF for every LF); and
// on Windows, Ctrl-C, Ctrl-Break and the closing of the console window end the process at once,
// as a signal ends it on Linux: its handles close, so the plotter and a campaign's runs end with
// it (their jobs), and no output file is left half-written under its name (each takes its name
// only when whole).
void prepare_console();

// Makes the folder the working folder of the process; 0, or the system's error number.
int enter_folder(const std::string& folder);

// A program named by a relative path with folders (tools/plotter) made absolute from the working
// folder, so that it is still found once the work has entered another folder; a bare name (looked
// for on the PATH) or an absolute path as given.
std::string program_from_here(const std::string& program);

}  // namespace korvel
