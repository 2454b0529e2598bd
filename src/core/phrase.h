#pragma once
// Messages and report lines are whole phrases kept in tables, with "{}" where a value goes, so
// that a reader can find the sentence the user saw.

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvel {

// The phrase with each "{}", in order, replaced by the next value (a "{}" beyond the values
// stays as it is).
std::string say(std::string_view phrase, std::initializer_list<std::string_view> values = {});

}  // namespace korvel
