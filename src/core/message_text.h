#pragma once
// Texts from a file or a command line quoted in a message or a report, and numbers in messages:
// bounded, so that no value, however long or strange, fills the console. A quoted text keeps at
// most 60 characters, with "..." after a longer one; control bytes (NUL included) are escaped as
// \xNN; letters beyond ASCII, of a text in UTF-8 or in Windows-1252 alike, are shown as the
// destination can show them.

#include <string>
#include <string_view>

namespace korvel {

inline constexpr std::size_t kMostQuoted = 60;  // characters of a quoted text

// Whether the console shows UTF-8: the output code page on Windows; elsewhere the locale of
// the environment (the first of LC_ALL, LC_CTYPE and LANG that is set names UTF-8).
bool console_is_utf8();

// Where a quoted text goes.
enum class Shown {
  console,  // UTF-8 on a UTF-8 console; elsewhere ASCII, letters without their accents
  report    // a Windows-1252 report: the letters Windows-1252 has
};

// The text between double quotes, bounded and escaped as above.
std::string quote(std::string_view text, Shown where = Shown::console);

// The same without the quotes.
std::string shown_text(std::string_view text, Shown where = Shown::console,
                       std::size_t most = kMostQuoted);

// A number in a message: at most six significant digits, in plain form from 1e-4 to below 1e6
// (2743.89, 0.0125), in exponent form outside (1.5e+308); "NaN", "Infinity", "-Infinity".
std::string message_number(double x);

}  // namespace korvel
