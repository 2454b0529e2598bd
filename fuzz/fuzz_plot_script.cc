// The plot scripts with fuzzed texts: the bytes, split at 0x1E, are the title, the case name
// and the record name. Every string of every script is read back by the rules of gnuplot 5.4 (a
// single-quoted string holds no apostrophe, for a doubled one is misread; a double-quoted one
// here holds apostrophes only; strings joined by '.'), and must give the texts themselves (a
// NUL byte as '?'), the image in ./resultados/ and the table of the case.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/output.h"
#include "core/run.h"
#include "core/trimmed.h"
#include "plots/plot_scripts.h"

using namespace korvel;

namespace {

// Reads the string expression at s[at..]: quoted strings joined by '.'; aborts on anything
// gnuplot would misread. Leaves at after the expression.
std::string read_expression(std::string_view s, std::size_t& at) {
  std::string value;
  for (;;) {
    if (at >= s.size()) std::abort();
    const char quote = s[at];
    if (quote != '\'' && quote != '"') std::abort();
    const std::size_t end = s.find(quote, at + 1);
    if (end == std::string_view::npos) std::abort();
    const std::string_view piece = s.substr(at + 1, end - at - 1);
    if (piece.find('\0') != std::string_view::npos) std::abort();
    if (quote == '"') {
      // A double-quoted piece holds apostrophes, or one octal escape of a control byte (which
      // would otherwise end the script's line).
      if (piece.size() == 4 && piece[0] == '\\') {
        int b = 0;
        for (std::size_t k = 1; k < 4; ++k) {
          if (piece[k] < '0' || piece[k] > '7') std::abort();
          b = 8 * b + (piece[k] - '0');
        }
        if (!(b < 0x20 || b == 0x7F) || b == 0) std::abort();
        value += static_cast<char>(b);
      } else if (piece.find_first_not_of('\'') != std::string_view::npos) {
        std::abort();
      } else {
        value += piece;
      }
    } else {
      value += piece;
    }
    at = end + 1;
    if (quote == '\'' && at < s.size() && s[at] == '\'') std::abort();  // a doubled apostrophe
    if (at >= s.size() || s[at] != '.') return value;
    ++at;
  }
}

// The value of the string that starts where `head` ends on the line that begins with head.
std::string string_after(const std::string& script, std::string_view head, std::string& rest) {
  const std::size_t line = script.find(head);
  if (line == std::string::npos) std::abort();
  std::size_t at = line + head.size() - 1;  // at the opening apostrophe
  const std::string value = read_expression(script, at);
  rest = script.substr(at, script.find("\r\n", at) - at);
  return value;
}

std::string expected(std::string_view text) {
  std::string t(text);
  for (char& c : t) {
    if (c == '\0') c = '?';
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> texts;
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    const std::size_t end = k < 2 ? std::min(bytes.find('\x1e', start), bytes.size()) : size;
    texts.emplace_back(start <= size ? bytes.substr(start, end - start) : std::string_view());
    for (char& c : texts.back()) {
      if (c == '\n') c = ' ';  // a text read from a file never holds a line end
    }
    start = end + 1;
  }
  Inputs in;
  in.titulo = texts[0];
  in.caso = texts[1];
  in.original = texts[2];
  in.expansao = static_cast<int32_t>(size % 4);
  in.Dg = 0.01;
  in.De = 0.02;
  in.pa = 101325;
  for (int k = kFirstPlot; k <= kLastPlot; ++k) {
    Output out = Output::memory();
    write_plot_script(out, in, k);
    const std::string& script = out.contents();
    std::string rest;
    // The title as written, escaped for gnuplot's enhanced text (enhanced_title).
    if (string_after(script, "\r\nset title '", rest) !=
        expected(enhanced_title(trimmed(in.titulo))))
      std::abort();
    if (rest != " ") std::abort();
    const std::string image = string_after(script, "\r\nset out '", rest);
    if (!rest.empty()) std::abort();
    if (image != expected(image_path(in, k))) std::abort();
    if (image.find('/', 13) != std::string::npos || image.find('\\') != std::string::npos) {
      std::abort();  // "./resultados/" and nothing but a file name in it
    }
    const std::size_t plot = script.find("\r\nplot '");
    if (plot != std::string::npos) {
      const std::string table = string_after(script, "\r\nplot '", rest);
      if (table != expected("./resultados/" + std::string(trimmed(in.caso)) + "_saida_B.txt")) {
        std::abort();
      }
      if (rest.rfind(" using 1:", 0) != 0) std::abort();
    }
  }
  return 0;
}
