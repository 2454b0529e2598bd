/*
 * Runs a CLI11 parse and turns whatever is wrong with the command line into one Portuguese
 * sentence that ends with the help command to try. Both entry points, parse_strictly and
 * command_line_refusal, go through parse_refusal, which lets CLI11 collect unknown arguments, runs
 * the parse and then words either the exception or the first leftover argument. Rules between
 * options enter through check_options, whose callback throws during the parse. A request for help
 * is not a refusal and passes through as CLI::Success. The options and subcommands must therefore
 * be set up before either entry point is called.
 */
#include "cli/strict_command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/message_text.h"
#include "core/phrase.h"

namespace korvel {

namespace {

// clang-format off
constexpr struct {
  // The calls to say list one value for each {}, in order, so a changed sentence must keep their
  // number and order.
  const char* unknown_option = "ERRO: opcao desconhecida {}";
  const char* meant = "ERRO: opcao desconhecida {} (quis dizer {}?)";
  const char* extra = "ERRO: argumento a mais: {}";
  const char* no_value = "ERRO: a opcao {} pede um valor";
  const char* repeated = "ERRO: a opcao {} foi dada mais de uma vez";
  const char* bad_value = "ERRO: valor invalido para {}: {}";
  const char* missing = "ERRO: falta o argumento {}";
  const char* no_subcommand = "ERRO: falta o subcomando";
  const char* other = "ERRO: linha de comando invalida";
  const char* options_fault = "ERRO: {}";
  const char* see_help = " ({} --help explica)";
} kSay;
// clang-format on

// A fault of check_options.
class OptionsFault : public CLI::ParseError {
 public:
  // A type of its own lets parse_refusal tell these faults from CLI11's errors and show their text
  // as it stands.
  explicit OptionsFault(const std::string& why)
      : CLI::ParseError("OptionsFault", why, CLI::ExitCodes::ValidationError) {}
};

// The filter that accepts everything is needed: without one, get_subcommands returns only the
// subcommands given on the command line.
void for_each_app(CLI::App& app, const std::function<void(CLI::App&)>& f) {
  f(app);
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) for_each_app(*sub, f);
}

// The deepest subcommand given, or the app.
CLI::App& innermost(CLI::App& app) {
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
    if (sub->parsed()) return innermost(*sub);
  return app;
}

std::string program_of(CLI::App& app) {
  std::string name = app.get_name();
  for (const CLI::App* p = app.get_parent(); p != nullptr; p = p->get_parent())
    name = p->get_name() + " " + name;
  return name;
}

// Every name an option of the app answers to, with its dashes.
std::vector<std::string> option_names(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* o : app.get_options()) {
    if (o->get_positional()) continue;
    for (const std::string& n : o->get_lnames()) names.push_back("--" + n);
    for (const std::string& n : o->get_snames()) names.push_back("-" + n);
  }
  return names;
}

// The option the message of a CLI11 error is about (nullptr when none): CLI11 begins it with
// the option's name, or says "Could not convert: NAME = VALUE".
const CLI::Option* option_of(CLI::App& app, const std::string& what) {
  // The longest name that fits the message wins. The message is CLI11's own English text, so this
  // search depends on its wording.
  const CLI::Option* best = nullptr;
  std::size_t best_length = 0;
  for_each_app(app, [&](CLI::App& a) {
    for (const CLI::Option* o : a.get_options()) {
      const std::string name = o->get_name();
      // Of two options of one name (korvel's --saida and a subcommand's), the one given.
      if (name.empty() || name.size() < best_length) continue;
      // best is set here, since a name that is not empty can equal best_length only after a match.
      if (name.size() == best_length && (best->count() > 0 || o->count() == 0)) continue;
      if (what.rfind(name + ":", 0) == 0 || what.rfind(name + " ", 0) == 0 ||
          what.find(": " + name + " =") != std::string::npos) {
        best = o;
        best_length = name.size();
      }
    }
  });
  return best;
}

std::string values_of(const CLI::Option& o) {
  std::string all;
  for (const std::string& r : o.results()) all += (all.empty() ? "" : " ") + r;
  return all;
}

// Chooses the sentence by the type of the error. A mismatch means a repeated option if it was
// given more than once, otherwise a missing value; a required error that names no option is taken
// as a missing subcommand. Whatever fits no case gets the general sentence.
std::string refusal_of_error(CLI::App& app, const CLI::ParseError& e) {
  const CLI::Option* o = option_of(app, e.what());
  const std::string name = o != nullptr ? o->get_name() : std::string();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && o != nullptr)
    return say(o->count() > 1 ? kSay.repeated : kSay.no_value, {name});
  if ((dynamic_cast<const CLI::ConversionError*>(&e) != nullptr ||
       dynamic_cast<const CLI::ValidationError*>(&e) != nullptr) &&
      o != nullptr)
    return say(kSay.bad_value, {name, quote(values_of(*o))});
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr)
    return o != nullptr ? say(kSay.missing, {name}) : std::string(kSay.no_subcommand);
  return kSay.other;
}

// The first argument an app was given and took for none of its own.
std::string refusal_of_extras(CLI::App& app) {
  std::string refusal;
  for_each_app(app, [&](CLI::App& a) {
    // The first refusal found is kept, with an app visited before its subcommands. Subcommands
    // that were not given are passed over.
    if (!refusal.empty() || !(a.parsed() || a.get_parent() == nullptr)) return;
    const std::vector<std::string> rest = a.remaining();
    if (rest.empty()) return;
    const std::string& arg = rest.front();
    // A lone "-" and words without a dash are extra arguments; anything longer that starts with a
    // dash, even "-5", is treated as an option.
    if (arg.size() < 2 || arg[0] != '-') {
      refusal = say(kSay.extra, {quote(arg)});
      return;
    }
    // The options valid where it was given: the app's, and those of a subcommand that passes
    // the options it does not know to it.
    std::vector<std::string> valid = option_names(a);
    for (CLI::App* sub : a.get_subcommands([](CLI::App* s) { return s->parsed(); }))
      if (sub->get_fallthrough())
        for (const std::string& n : option_names(*sub)) valid.push_back(n);
    // Cuts "--saidaa=x" to "--saidaa", so the value does not count in the search for a near name;
    // without "=" the whole argument stays.
    const std::string given = arg.substr(0, arg.find('='));
    const std::string meant = nearest_option(given, valid);
    refusal = meant.empty() ? say(kSay.unknown_option, {shown_text(given)})
                            : say(kSay.meant, {shown_text(given), meant});
  });
  return refusal;
}

std::string parse_refusal(CLI::App& app, const std::function<void()>& parse) {
  // Makes CLI11 keep unknown arguments instead of throwing, so that refusal_of_extras can name
  // them and suggest an option. The setting stays on the apps afterwards.
  for_each_app(app, [](CLI::App& a) { a.allow_extras(); });
  std::string refusal;
  try {
    parse();
    refusal = refusal_of_extras(app);
  } catch (const CLI::Success&) {
    // Success is itself a ParseError, so it has to be caught before the general case or a request
    // for help would be refused.
    throw;
  } catch (const OptionsFault& e) {
    // A misspelt option may be the very reason the check failed, so a leftover argument is
    // reported ahead of the fault.
    refusal = refusal_of_extras(app);
    if (refusal.empty()) refusal = say(kSay.options_fault, {e.what()});
  } catch (const CLI::ParseError& e) {
    refusal = refusal_of_error(app, e);
  }
  if (refusal.empty()) return refusal;
  return refusal + say(kSay.see_help, {program_of(innermost(app))});
}

// The number of letters to insert, delete or replace to turn a into b, kept in a single row.
// Before round i, row[j] is the distance from the first i - 1 letters of a to the first j of b;
// diagonal saves the value about to be overwritten. Two swapped neighbours count as 2.
std::size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

void portuguese_help(CLI::App& app) {
  const auto formatter = app.get_formatter();
  formatter->label("Usage", "Uso");
  formatter->label("OPTIONS", "OPCOES");
  formatter->label("SUBCOMMAND", "SUBCOMANDO");
  formatter->label("SUBCOMMANDS", "SUBCOMANDOS");
  formatter->label("Positionals", "Argumentos");
  formatter->label("Options", "Opcoes");
  formatter->label("Subcommands", "Subcomandos");
  formatter->label("REQUIRED", "OBRIGATORIO");
  formatter->label("TEXT", "TEXTO");
  formatter->label("INT", "INTEIRO");
  formatter->label("FLOAT", "NUMERO");
  formatter->column_width(24);
  // One formatter is changed in place and shared by the apps that exist at this call.
  for_each_app(app, [&formatter](CLI::App& a) { a.formatter(formatter); });
}

CLI::App* add_korvel_subcommand(CLI::App& app, const std::string& name,
                                const std::string& description, const std::string& footer) {
  CLI::App* cmd = app.add_subcommand(name, description);
  // Options copy these defaults when they are added, so the group is set before the help flag and
  // before the caller's own options.
  cmd->option_defaults()->group("Opcoes");
  cmd->set_help_flag("-h,--help", "mostra este texto");
  cmd->footer(footer);
  return cmd;
}

// The infinite upper bound excludes nothing; number_in refuses infinity by its own test.
CLI::Validator finite_number(double low) { return number_in(low, HUGE_VAL); }

CLI::Validator number_in(double low, double high, bool low_open) {
  return CLI::Validator(
      [low, high, low_open](std::string& text) -> std::string {
        double x = 0;
        // The spelling is checked first, so "nan" or "0x10" is refused whatever the conversion
        // would make of it. The bounds are written as negated comparisons, and the returned word
        // only has to be non-empty, since refusal_of_error writes its own sentence.
        if (!is_decimal_text(text) || !CLI::detail::lexical_cast(text, x) || !std::isfinite(x) ||
            !(low_open ? x > low : x >= low) || !(x <= high))
          return "invalido";
        return "";
      },
      "");
}

// Accepts an optional sign, digits with an optional point, and an optional exponent. "5." and ".5"
// pass, because digits on one side are enough; ".", "1e", "1,5" and the empty text do not.
bool is_decimal_text(const std::string& text) {
  std::size_t k = 0;
  const auto digits = [&] {
    const std::size_t from = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    return k - from;
  };
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
  std::size_t mantissa = digits();
  if (k < text.size() && text[k] == '.') {
    ++k;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (digits() == 0) return false;
  }
  return k == text.size();
}

// fault returns the reason, or an empty string when the options agree. It uses the command's
// callback, so setting another one later would replace the check.
void check_options(CLI::App& command, std::function<std::string()> fault) {
  command.callback([fault = std::move(fault)] {
    if (const std::string why = fault(); !why.empty()) throw OptionsFault(why);
  });
}

// Returns -1 when the program should go on, otherwise its exit code. Standard output is flushed
// before the refusal is written, which keeps the order when both go to one place.
int parse_strictly(CLI::App& app, int argc, const char* const* argv) {
  try {
    const std::string refusal = parse_refusal(app, [&] { app.parse(argc, argv); });
    if (refusal.empty()) return -1;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return kCommandLineRefused;
  } catch (const CLI::Success& e) {
    return app.exit(e);
  }
}

std::string command_line_refusal(CLI::App& app, const std::vector<std::string>& args) {
  // CLI11 takes the arguments of a vector from its end, so they are handed over reversed; args
  // holds no program name.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  return parse_refusal(app, [&] { app.parse(reversed); });
}

std::string nearest_option(const std::string& given, const std::vector<std::string>& valid) {
  // For a text of dashes alone the search finds nothing and min brings the result back to its
  // length, leaving 0 letters.
  const std::size_t dashes = std::min(given.size(), given.find_first_not_of('-'));
  const std::size_t letters = given.size() - dashes;
  if (letters < 3) return "";
  std::string best;
  // An exclusive bound: names of 8 letters or more may differ by 2, shorter ones by 1. "--saidaa"
  // has 6 letters and is 1 away from "--saida", so it is accepted.
  std::size_t best_distance = letters >= 8 ? 3 : 2;
  bool tie = false;
  for (const std::string& v : valid) {
    const std::size_t d = edit_distance(given, v);
    if (d < best_distance) {
      best = v, best_distance = d, tie = false;
    } else if (d == best_distance && !best.empty()) {
      // A tie needs an earlier candidate at the same distance; a closer name found later clears
      // it.
      tie = true;
    }
  }
  if (!best.empty() && !tie) return best;
  // With no single near name, an unfinished one still counts: "--sai" gives "--saida" if no other
  // valid name begins that way, and nothing if two do.
  std::string only;
  for (const std::string& v : valid)
    if (v.rfind(given, 0) == 0) {
      if (!only.empty()) return "";
      only = v;
    }
  return only;
}

}  // namespace korvel
