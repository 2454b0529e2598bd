/*
 * Converts between the text of a formulation file and its ingredient parts. The writer's "#"
 * heading and CRLF endings are what the reader skips and trims, so written text can be read back.
 */
#include "thermo/formulation_file.h"

#include "core/errors.h"
#include "text/number_format.h"

namespace korvel {

std::vector<std::string> formulation_parts(std::string_view text, const std::string& path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    // "#" counts just as the first non-blank character; later in a line it stays part of the text
    // passed to split_formulation.
    if (first == std::string::npos || line[first] == '#') continue;
    for (const std::string& p : split_formulation(line.substr(first))) parts.push_back(p);
  }
  // Text holding nothing but blanks and comments is refused like an empty one.
  if (parts.empty())
    throw FileError(path, 0, FileError::Kind::refused,
                    "formulacao vazia (NOME:PORCENTO por linha)");
  return parts;
}

std::string formulation_file_text(const std::vector<FormulationPart>& parts) {
  std::string text =
      "# formulacao do propelente: ingrediente:porcento em massa (korvel propelente os le)\r\n";
  for (const FormulationPart& p : parts)
    text += p.ingredient->name + ":" + plain_number(p.percent, 17) + "\r\n";
  return text;
}

}  // namespace korvel
