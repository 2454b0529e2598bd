/*
 * Reduces column titles in either of two encodings to plain lower-case words that can be compared.
 * folded goes byte by byte, telling UTF-8 pairs from single Windows-1252 bytes, and puts a blank
 * for what it cannot fold; words_of then cuts at those blanks and at other signs, so they never
 * reach a word.
 */
#include "text/column_names.h"

#include <cctype>

#include "core/message_text.h"

namespace korvel {

namespace {

// Latin-1 letters from 0xC0 on, without their accents.
constexpr char kFold[] = "aaaaaaaceeeeiiiidnooooo ouuuuytsaaaaaaaceeeeiiiidnooooo ouuuuyty";

char fold_latin1(unsigned char c) {
  if (c == 0xB5) return 'u';  // micro sign
  if (c >= 0xC0) return kFold[c - 0xC0];
  return ' ';
}

}  // namespace

std::string folded(std::string_view name) {
  std::string out;
  for (std::size_t k = 0; k < name.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(name[k]);
    if (c < 0x80) {
      out += static_cast<char>(std::tolower(c));
    } else if ((c == 0xC2 || c == 0xC3) && k + 1 < name.size()) {
      const unsigned char next = static_cast<unsigned char>(name[++k]);
      // After 0xC3 the code is the second byte plus 0x40: an e with an acute accent is C3 A9, and
      // A9 + 40 = E9 folds to 'e'. After 0xC2 the second byte is the code itself.
      out += fold_latin1(c == 0xC3 ? static_cast<unsigned char>(next + 0x40) : next);
    } else if (c == 0xCE && k + 1 < name.size() &&
               static_cast<unsigned char>(name[k + 1]) == 0xBC) {
      ++k;
      out += 'u';  // Greek mu
    } else {
      out += fold_latin1(c);
    }
  }
  return out;
}

namespace {

std::vector<std::string> words_of(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : folded(name)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  // The last word has no separator after it to close it.
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string> name_words(std::string_view name) { return words_of(name); }

std::string listed_columns(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) out += ", ";
    out += std::to_string(k + 1) + " " + quote(names[k]);
  }
  return out;
}

}  // namespace korvel
