#pragma once
// The command line of korvel and of every subcommand defined under it with CLI11, held
// strictly: an unknown or misspelt option, an option without its value, a value the option
// cannot take, a missing argument and an argument too many are each refused with one line in
// Portuguese on standard error that names it (and the option meant, when a valid one is close),
// and exit status 2, before anything is read or written. A subcommand gets the rule by being
// defined under the app; nothing of it needs to know.

#include <CLI/CLI.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace korvel {

inline constexpr int kCommandLineRefused = 2;  // the exit status of a refused command line

// CLI11's labels of the help text in Portuguese, for the app and every subcommand under it.
void portuguese_help(CLI::App& app);

// A subcommand of korvel: its options in the group "Opcoes", -h/--help, the footer of its help.
CLI::App* add_korvel_subcommand(CLI::App& app, const std::string& name,
                                const std::string& description, const std::string& footer);

// An option's check: a finite number, at or above low (NaN and infinities refused, as every
// input file refuses them), written in decimal (0x10 is no number of a measurement).
CLI::Validator finite_number(double low = -HUGE_VAL);

// The same within [low, high]; above low when low_open (a size or a mass cannot be 0).
CLI::Validator number_in(double low, double high, bool low_open = false);

// Whether text is a number in decimal: [+-]digits[.digits][e[+-]digits] (digits on one side of
// the point at least); no hexadecimal, no "nan" or "inf", no blanks.
bool is_decimal_text(const std::string& text);

// A check of a subcommand's options taken together, run once the command line has been parsed
// and the subcommand given: fault returns "" when they hold together, or why they do not
// (ASCII Portuguese: two options that exclude each other, a group given in part, values that
// make no sense together), which is refused as any other fault of the command line (after
// "ERRO: ", with status 2). An unknown option or an argument too many is told first.
void check_options(CLI::App& command, std::function<std::string()> fault);

// Parses the command line. Returns -1 when the work is to be done; otherwise the exit status,
// after the help or the version was printed (0) or the refusal told (kCommandLineRefused).
int parse_strictly(CLI::App& app, int argc, const char* const* argv);

// The line parse_strictly tells for these arguments (after the program's name), "" for a good
// command line. Parses them into app.
std::string command_line_refusal(CLI::App& app, const std::vector<std::string>& args);

// The valid option a misspelt one of three letters or more most likely meant: the only one a
// single edit away (two edits for a name of eight letters or more), or else the only one it
// begins; "" when none is.
std::string nearest_option(const std::string& given, const std::vector<std::string>& valid);

}  // namespace korvel
