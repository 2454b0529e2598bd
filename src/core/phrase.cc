/*
 * Fills a phrase in a single pass, so a "{}" inside a value is copied as it stands.
 */
#include "core/phrase.h"

namespace korvel {

std::string say(std::string_view phrase, std::initializer_list<std::string_view> values) {
  std::string out;
  const std::string_view* next = values.begin();
  for (std::size_t k = 0; k < phrase.size(); ++k) {
    if (phrase[k] == '{' && k + 1 < phrase.size() && phrase[k + 1] == '}' && next != values.end()) {
      out += *next++;
      // Moves onto the "}", which the loop's own step then passes.
      ++k;
    } else {
      out += phrase[k];
    }
  }
  return out;
}

}  // namespace korvel
