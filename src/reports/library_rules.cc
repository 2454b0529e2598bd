/*
 * Checks motor files as text, .eng line by line and .rse as nested elements, and gives the first
 * broken rule as a Portuguese message, or an empty string. For .eng, eng_fault cuts the text into
 * lines and feeds them in order to an EngCheck, which carries the header flag, the point count and
 * the last point from one line to the next. For .rse, rse_fault goes down one level at a time,
 * calling children_of on the inner text of the element found before. Both make sure a number is a
 * plain decimal before value_of converts it.
 */
#include "reports/library_rules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace korvel {

namespace {

// The views point into text, which must outlive them. Blank lines are kept so that line numbers
// stay true, but a final line end adds no extra line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Runs of spaces and tabs count as one separator, and those at either end yield nothing, so no
// field is ever empty; EngCheck::line relies on this when it reads the first character of f[0].
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t p = 0;
  while (p < line.size()) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    const std::size_t start = p;
    while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
    if (p > start) fields.push_back(line.substr(start, p - start));
  }
  return fields;
}

// The value of a plain decimal (the checks read no other form).
double value_of(std::string_view text) {
  // from_chars leaves x untouched when the number is out of range, so the result stays NaN. The
  // callers write their limits as !(x >= least), which is true for NaN and so refuses it.
  double x = NAN;
  std::from_chars(text.data(), text.data() + text.size(), x);
  return x;
}

// The value of attribute name in the element text (from its '<' to its '>'); false without it.
bool attribute_of(std::string_view element, std::string_view name, std::string& value) {
  // The leading space keeps a short name from matching the tail of a longer one: "t" is not found
  // inside initWt="5". The value must follow in double quotes with no space around the equals
  // sign.
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string_view::npos) return false;
  const std::size_t start = at + key.size();
  const std::size_t end = element.find('"', start);
  if (end == std::string_view::npos) return false;
  value = std::string(element.substr(start, end - start));
  return true;
}

// The names of the elements directly inside the element that starts at open (its '<'), with the
// offset of each; the text up to its end tag.
struct Child {
  std::string name;
  // A view into the parsed text, so that text must outlive the Child; the name is a copy.
  std::string_view text;  // from '<' to the matching '>' of the end tag (or of "/>")
};

// Appends the direct children to out and returns false when the markup does not close. Text
// between elements is passed over, and a body without elements returns true with nothing added.
bool children_of(std::string_view body, std::vector<Child>& out) {
  // body: what lies between an element's start tag and its end tag.
  std::size_t p = 0;
  while (true) {
    const std::size_t lt = body.find('<', p);
    if (lt == std::string_view::npos) return true;
    // Comments are skipped whole, so markup inside them is not taken for a child and they do not
    // count where exactly one child is required.
    if (body.substr(lt, 4) == "<!--") {
      const std::size_t end = body.find("-->", lt);
      if (end == std::string_view::npos) return false;
      p = end + 3;
      continue;
    }
    std::size_t q = lt + 1;
    while (q < body.size() && body[q] != ' ' && body[q] != '>' && body[q] != '/' &&
           body[q] != '\r' && body[q] != '\n')
      ++q;
    const std::string name(body.substr(lt + 1, q - lt - 1));
    // The scan above stops at '/', so a stray end tag gives an empty name and is refused here.
    if (name.empty() || name[0] == '/') return false;
    const std::size_t gt = body.find('>', q);
    if (gt == std::string_view::npos) return false;
    // A self-closed element has no end tag to look for. In "<a/>" lt is 0 and gt is 3, body[2] is
    // '/', and the text kept is all 4 characters.
    if (body[gt - 1] == '/') {
      out.push_back({name, body.substr(lt, gt + 1 - lt)});
      p = gt + 1;
      continue;
    }
    // Elements of one name never nest in these files: the first end tag closes it.
    const std::string close = "</" + name + ">";
    const std::size_t end = body.find(close, gt);
    if (end == std::string_view::npos) return false;
    // For "<a>x</a>" lt is 0, end is 4 and the end tag has 4 characters, so the text is 8 long and
    // the search resumes at 8, past the grandchildren.
    out.push_back({name, body.substr(lt, end + close.size() - lt)});
    p = end + close.size();
  }
}

// The last "</" is the element's own end tag, as the text of a Child stops there. A self-closed
// element has none and gives an empty view, which the callers then see as having no children.
std::string_view inner(std::string_view element) {
  const std::size_t gt = element.find('>');
  const std::size_t end = element.rfind("</");
  if (gt == std::string_view::npos || end == std::string_view::npos || end < gt) return {};
  return element.substr(gt + 1, end - gt - 1);
}

std::string number_rule(const char* what, const std::string& value) {
  return std::string(what) + " = \"" + value + "\" nao e um numero decimal simples";
}

}  // namespace

// digit tells whether the character just read was a digit, so a '-' must have one before it and
// the text must end on one: "6-10" passes, while "-6", "6--10" and "6-" fail.
bool delays_field(std::string_view d) {
  if (d == "P") return true;
  bool digit = false;
  for (char c : d) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '-' && digit) {
      digit = false;
    } else {
      return false;
    }
  }
  return digit;
}

// Needs a digit somewhere: "-.5" and "5." pass, "-" and "." do not. A second point, a '+' or an
// exponent is refused.
bool plain_decimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

void EngCheck::line(std::string_view line) {
  // The first fault stays; later lines neither replace it nor advance the count.
  if (!fault_.empty()) return;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Counted before blank and comment lines are dropped, so the number in the message is that of
  // the line in the file.
  ++number_;
  const std::vector<std::string_view> f = fields_of(line);
  if (f.empty() || f[0].front() == ';') return;
  const auto broken = [&](const std::string& rule) {
    fault_ = "linha " + std::to_string(number_) + ": " + rule;
  };
  if (!header_) {
    header_ = true;
    if (f.size() != 7) return broken("o cabecalho tem exatamente 7 campos");
    const char* names[] = {"diametro", "comprimento", "", "massa de propelente", "massa total"};
    // Field 3, the delays, is left out because it is no number. names starts at field 1, hence k -
    // 1, and its empty entry stands in the place of the delays.
    for (std::size_t k : {1u, 2u, 4u, 5u})
      if (!plain_decimal(f[k])) return broken(number_rule(names[k - 1], std::string(f[k])));
    if (!delays_field(f[3])) return broken("os retardos sao d-d-d ou P");
    if (!(value_of(f[1]) >= 1)) return broken("o diametro e de pelo menos 1 mm");
    if (!(value_of(f[2]) >= 1)) return broken("o comprimento e de pelo menos 1 mm");
    if (!(value_of(f[4]) >= 0.0001))
      return broken("a massa de propelente e de pelo menos 0,0001 kg");
    if (!(value_of(f[5]) >= 0.001)) return broken("a massa total e de pelo menos 0,001 kg");
    return;
  }
  if (f.size() != 2) return broken("cada ponto tem exatamente 2 numeros");
  if (!plain_decimal(f[0])) return broken(number_rule("tempo", std::string(f[0])));
  if (!plain_decimal(f[1])) return broken(number_rule("empuxo", std::string(f[1])));
  const double t = value_of(f[0]), F = value_of(f[1]);
  // The first point is compared with 0, later ones with the point before. After 0.010 a time of
  // 0.012 passes, and a repeated 0.010 fails.
  if (points_ == 0 && !(t > 0)) return broken("o primeiro tempo e maior que 0");
  if (points_ > 0 && !(t - last_t_ > 1e-5))
    return broken("cada tempo passa o anterior em mais de 1e-5 s");
  if (!(F >= 0)) return broken("o empuxo nao e negativo");
  ++points_;
  last_t_ = t;
  last_F_ = F;
}

// The last thrust is known only when the lines have ended, so the answer covers the whole file
// only after its final line has been fed.
std::string EngCheck::fault() const {
  if (!fault_.empty()) return fault_;
  if (!header_) return "o arquivo nao tem cabecalho";
  if (points_ == 0) return "o arquivo nao tem pontos";
  if (last_F_ != 0) return "o ultimo ponto tem empuxo 0";
  return "";
}

std::string eng_fault(std::string_view text) {
  EngCheck check;
  for (std::string_view line : lines_of(text)) check.line(line);
  return check.fault();
}

std::string rse_fault(std::string_view text) {
  // Whatever stands before the root's start tag, such as an XML declaration, is not examined.
  const std::size_t open = text.find("<engine-database");
  const std::size_t close = text.rfind("</engine-database>");
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return "a raiz e engine-database";
  const std::size_t gt = text.find('>', open);
  std::vector<Child> top;
  if (!children_of(text.substr(gt + 1, close - gt - 1), top)) return "XML mal formado";
  if (top.size() != 1 || top[0].name != "engine-list")
    return "engine-database tem exatamente um filho, engine-list";
  std::vector<Child> engines;
  if (!children_of(inner(top[0].text), engines)) return "XML mal formado";
  if (engines.size() != 1 || engines[0].name != "engine")
    return "engine-list tem exatamente um engine";
  const std::string_view engine = engines[0].text;
  // Only the engine's start tag, so that attributes of the elements inside it cannot be taken for
  // its own.
  const std::string_view start = engine.substr(0, engine.find('>') + 1);
  struct Bound {
    const char* name;
    double least;
  };
  for (const Bound& b :
       {Bound{"dia", 1}, Bound{"len", 1}, Bound{"initWt", 1}, Bound{"propWt", 0.1}}) {
    std::string value;
    if (!attribute_of(start, b.name, value)) return std::string("engine sem ") + b.name;
    if (!plain_decimal(value)) return number_rule(b.name, value);
    // The message knows only the limits 1 and 0.1; a Bound with another least also needs its own
    // text here.
    if (!(value_of(value) >= b.least))
      return std::string(b.name) + " e de pelo menos " + (b.least == 1 ? "1" : "0,1");
  }
  // These attributes may be missing; when present, they must be plain decimals.
  for (const char* name : {"Itot", "avgThrust", "peakThrust", "burn-time", "Isp", "throatDia",
                           "exitDia", "massFrac"}) {
    std::string value;
    if (attribute_of(start, name, value) && !plain_decimal(value)) return number_rule(name, value);
  }
  std::string type;
  if (!attribute_of(start, "Type", type) ||
      (type != "single-use" && type != "reloadable" && type != "hybrid"))
    return "Type e single-use, reloadable ou hybrid";
  std::vector<Child> parts;
  if (!children_of(inner(engine), parts)) return "XML mal formado";
  int data = 0;
  for (const Child& c : parts) {
    if (c.name == "data") {
      ++data;
    } else if (c.name != "comments") {
      return "engine so tem data e comments, nao " + c.name;
    }
  }
  // With exactly one data element, the loop below reads one set of points.
  if (data != 1) return "engine tem um data";
  for (const Child& c : parts) {
    if (c.name != "data") continue;
    std::vector<Child> rows;
    if (!children_of(inner(c.text), rows)) return "XML mal formado";
    // The first t has no lower limit here, so a curve may start at 0, which the .eng check
    // refuses.
    bool first = true;
    double last = 0;
    for (const Child& r : rows) {
      if (r.name != "eng-data") return "data so tem eng-data";
      std::string t, f, m;
      if (!attribute_of(r.text, "t", t) || !attribute_of(r.text, "f", f) ||
          !attribute_of(r.text, "m", m))
        return "cada eng-data tem t, f e m";
      for (const auto& [name, value] : {std::pair{"t", &t}, std::pair{"f", &f}, std::pair{"m", &m}})
        if (!plain_decimal(*value)) return number_rule(name, *value);
      const double tv = value_of(t);
      if (!first && !(tv - last > 5e-5)) return "cada t passa o anterior em mais de 5e-5 s";
      if (!(value_of(f) >= 0)) return "f nao e negativo";
      first = false;
      last = tv;
    }
    if (rows.empty()) return "data sem pontos";
  }
  return "";
}

}  // namespace korvel
