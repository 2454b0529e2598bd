/*
 * Turns a YAML motor file into a checked MotorDesign and writes a fitted design back as such a
 * file. motor_design_from_text parses the text, then reads version, type, config, nozzle,
 * propellant and grains through one RicReader, whose refusals throw FileError. The version comes
 * first because it decides which propellant layout to expect, and the korvel key last because its
 * list must match the tabs already read. fitted_ric_text passes the original through the same
 * checks, then builds its text by hand from the raw nodes. Without yaml-cpp, reading and writing
 * both end in a refusal.
 */
#include "input/ric_file.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/message_text.h"
#include "core/read_file.h"
#include "text/csv.h"

#ifdef KORVEL_HAVE_YAML
#include <yaml-cpp/yaml.h>
#endif

namespace korvel {

// Shown when a grain type is refused; keep it in step with the type branches of read_grain.
const char kSupportedGrains[] = "BATES, End Burner, Rod and Tube";

namespace {

// 4 << 20 is 4,194,304 bytes. The size is tested before parsing, so a larger text never reaches
// the YAML parser.
constexpr std::size_t kMostBytes = 4 << 20;  // a motor file holds a few kilobytes

}  // namespace

std::string ric_number(double x) {
  std::string s = csv_number(x);
  // Only the digits before an exponent are searched for a point, and the missing \".0\" goes in
  // ahead of the e: 1e-05 becomes 1.0e-05, 3500 becomes 3500.0, and 0.25 stays. A YAML 1.1 float
  // needs that point; without it 1e-05 would be read as text.
  const std::size_t e = s.find('e');
  if (s.substr(0, e).find('.') == std::string::npos)
    s.insert(e == std::string::npos ? s.size() : e, ".0");
  return s;
}

#ifndef KORVEL_HAVE_YAML

bool motor_files_readable() { return false; }

std::string fitted_ric_text(const std::string&, const std::string& path, const MotorDesign&) {
  // This call throws the refusal, so the empty text below is never returned.
  motor_design_from_text("", path);
  return "";
}

MotorDesign motor_design_from_text(const std::string&, const std::string& path) {
  throw FileError(path, 0, FileError::Kind::refused,
                  "esta compilacao do korvel nao le arquivos de motor .ric (feita sem yaml-cpp)");
}

#else

bool motor_files_readable() { return true; }

namespace {

// The reading of one file: every refusal names the file, the line and the key.
class RicReader {
 public:
  explicit RicReader(std::string path) : path_(std::move(path)) {}

  // Callers rely on this not returning: they use a value right after its check, and read_ends has
  // no return after its last refusal.
  [[noreturn]] void refuse(const YAML::Node& at, const std::string& key,
                           const std::string& why) const {
    // Marks count lines from 0 and messages from 1. A key that is absent has no mark to ask for,
    // hence the IsDefined test, and 0 then stands for no known line.
    const long line = at.IsDefined() ? static_cast<long>(at.Mark().line) + 1 : 0;
    throw FileError(path_, line > 0 ? line : 0, FileError::Kind::refused,
                    "chave " + key + ": " + why);
  }

  YAML::Node map_at(const YAML::Node& parent, const std::string& name,
                    const std::string& key) const {
    const YAML::Node n = child(parent, name, key);
    if (!n.IsMap()) refuse(n, key, "deveria ser um mapa de chaves");
    return n;
  }

  // An explicit null counts as a missing key. The refusal points at the parent, since an absent
  // key has no line of its own. The parent is const, so the lookup does not add the key to the
  // map.
  YAML::Node child(const YAML::Node& parent, const std::string& name,
                   const std::string& key) const {
    const YAML::Node n = parent[name];
    if (!n.IsDefined() || n.IsNull()) refuse(parent, key, "falta no arquivo");
    return n;
  }

  double number(const YAML::Node& n, const std::string& key) const {
    if (!n.IsScalar()) refuse(n, key, "deveria ser um numero");
    std::string_view text = n.Scalar();
    // std::from_chars takes no leading plus, so one is dropped first. The parse must then reach
    // the end of the text, which refuses 12abc and an empty value; inf and nan do parse, and the
    // finite test turns them away.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(x))
      refuse(n, key, "valor " + quote(n.Scalar()) + " nao e um numero finito");
    return x;
  }

  double number_at(const YAML::Node& parent, const std::string& name,
                   const std::string& key) const {
    return number(child(parent, name, key), key);
  }

  // A positive number no larger than most.
  double positive(const YAML::Node& parent, const std::string& name, const std::string& key,
                  double most) const {
    const YAML::Node n = child(parent, name, key);
    const double x = number(n, key);
    if (!(x > 0) || x > most)
      refuse(n, key,
             message_number(x) + " deveria ser positivo e no maximo " + message_number(most));
    return x;
  }

  // Both limits are themselves accepted, so a least of 0 lets 0 through, where positive would
  // refuse it.
  double within(const YAML::Node& n, const std::string& key, double least, double most) const {
    const double x = number(n, key);
    if (x < least || x > most)
      refuse(n, key,
             message_number(x) + " deveria estar entre " + message_number(least) + " e " +
                 message_number(most));
    return x;
  }

  // The absent value is returned as given, without a range check; a key that is present and not
  // null must lie in the range.
  double optional_within(const YAML::Node& parent, const std::string& name, const std::string& key,
                         double absent, double least, double most) const {
    const YAML::Node n = parent[name];
    if (!n.IsDefined() || n.IsNull()) return absent;
    return within(n, key, least, most);
  }

  std::string text(const YAML::Node& parent, const std::string& name,
                   const std::string& key) const {
    const YAML::Node n = child(parent, name, key);
    if (!n.IsScalar()) refuse(n, key, "deveria ser um texto");
    return n.Scalar();
  }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The format version [major, minor, fix] of the file's `version` key.
std::string read_version(const RicReader& r, const YAML::Node& top, int& minor) {
  const YAML::Node v = r.child(top, "version", "version");
  if (!v.IsSequence() || v.size() != 3)
    r.refuse(v, "version", "deveria ser a lista de tres numeros da versao ([0, 5, 0])");
  int part[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    // The range and whole-number tests come before the cast, so the conversion to int is exact: 5
    // and 5.0 pass, 5.5 is refused.
    const double x = r.within(v[i], "version", 0, 1000);
    if (x != std::floor(x)) r.refuse(v[i], "version", "deveria ser um numero inteiro");
    part[i] = static_cast<int>(x);
  }
  const std::string shown =
      std::to_string(part[0]) + "." + std::to_string(part[1]) + "." + std::to_string(part[2]);
  // The third number is not restricted: 0.5.2 passes, while 0.7.0 and 1.3.0 are refused. minor is
  // set after this test, so the caller sees a value from 3 to 6.
  if (part[0] != 0 || part[1] < 3 || part[1] > 6)
    r.refuse(v, "version", "versao " + shown + " do formato: o korvel le as versoes 0.3 a 0.6");
  minor = part[1];
  return shown;
}

void check_type(const RicReader& r, const YAML::Node& top) {
  YAML::Node t = r.child(top, "type", "type");
  // The type may be a bare 3 or a list of one, [3], which is the form fitted_ric_text writes. The
  // comparison below is on text, so 3.0 does not pass.
  if (t.IsSequence() && t.size() == 1) t = t[0];
  if (!t.IsScalar() || t.Scalar() != "3")
    r.refuse(t, "type", "nao e um arquivo de motor (o tipo de um motor e 3)");
}

// Names are matched exactly, capitals included. The bad value is looked up again for the refusal
// so that the message carries its own line.
InhibitedEnds read_ends(const RicReader& r, const YAML::Node& props, const std::string& key) {
  const std::string name = r.text(props, "inhibitedEnds", key);
  if (name == "Neither") return InhibitedEnds::neither;
  if (name == "Top") return InhibitedEnds::top;
  if (name == "Bottom") return InhibitedEnds::bottom;
  if (name == "Both") return InhibitedEnds::both;
  r.refuse(props["inhibitedEnds"], key,
           quote(name) + " nao e um valor conhecido (Neither, Top, Bottom, Both)");
}

constexpr double kMostSize = 10;  // m: no grain or nozzle of a static test is larger

// Diameter and length are needed by every shape, so they are read before the type is told apart.
// The type then decides which further keys are required: an End Burner without coreDiameter is
// accepted, a BATES without it is refused. The index i only builds the key shown in messages, such
// as data.grains[0].properties.length, and counts from 0.
DesignGrain read_grain(const RicReader& r, const YAML::Node& g, std::size_t i) {
  const std::string at = "data.grains[" + std::to_string(i) + "]";
  if (!g.IsMap()) r.refuse(g, at, "deveria ser um mapa de chaves");
  const std::string type = r.text(g, "type", at + ".type");
  const YAML::Node props = r.map_at(g, "properties", at + ".properties");
  const std::string p = at + ".properties.";
  DesignGrain grain;
  grain.line = static_cast<long>(g.Mark().line) + 1;
  grain.diameter = r.positive(props, "diameter", p + "diameter", kMostSize);
  grain.length = r.positive(props, "length", p + "length", kMostSize);
  if (type == "BATES") {
    grain.shape = GrainShape::bates;
    const YAML::Node core = r.child(props, "coreDiameter", p + "coreDiameter");
    grain.core = r.within(core, p + "coreDiameter", 0, kMostSize);
    // Equality is refused too, because a core as wide as the grain leaves no propellant; a core of
    // 0 passes.
    if (!(grain.core < grain.diameter))
      r.refuse(core, p + "coreDiameter", "o nucleo deveria ser menor que o diametro do grao");
    grain.inhibited = read_ends(r, props, p + "inhibitedEnds");
  } else if (type == "End Burner") {
    grain.shape = GrainShape::end_burner;
    // The file's inhibitedEnds key is not consulted for this shape: the top is set as the
    // inhibited end whatever the file holds.
    grain.inhibited = InhibitedEnds::top;
  } else if (type == "Rod and Tube") {
    grain.shape = GrainShape::rod_and_tube;
    const YAML::Node core = r.child(props, "coreDiameter", p + "coreDiameter");
    grain.core = r.within(core, p + "coreDiameter", 0, kMostSize);
    const YAML::Node rod = r.child(props, "rodDiameter", p + "rodDiameter");
    grain.rod = r.within(rod, p + "rodDiameter", 0, kMostSize);
    grain.support =
        r.optional_within(props, "supportDiameter", p + "supportDiameter", 0, 0, kMostSize);
    // The diameters are checked from the outside in: core below grain, rod below core, support
    // below rod. Each refusal points at the inner part of the pair.
    if (!(grain.core < grain.diameter))
      r.refuse(core, p + "coreDiameter", "o nucleo deveria ser menor que o diametro do grao");
    if (!(grain.rod < grain.core))
      r.refuse(rod, p + "rodDiameter", "a haste deveria ser menor que o nucleo do tubo");
    // A tube without a rod has rod and support both 0, and 0 < 0 would refuse it, so the
    // comparison counts only when there is a rod. With a rod of 0.02 a support of 0.02 is refused.
    if (!(grain.support < grain.rod) && grain.rod > 0)
      r.refuse(props["supportDiameter"], p + "supportDiameter",
               "o suporte deveria ser menor que a haste");
    grain.inhibited = read_ends(r, props, p + "inhibitedEnds");
  } else {
    r.refuse(g["type"], at + ".type",
             "o grao " + quote(type) + " nao e lido; os tipos lidos sao " + kSupportedGrains);
  }
  return grain;
}

PropellantTab read_tab(const RicReader& r, const YAML::Node& t, const std::string& at) {
  if (!t.IsMap()) r.refuse(t, at, "deveria ser um mapa de chaves");
  PropellantTab tab;
  tab.p_min =
      r.within(r.child(t, "minPressure", at + ".minPressure"), at + ".minPressure", 0, 1e10);
  tab.p_max =
      r.within(r.child(t, "maxPressure", at + ".maxPressure"), at + ".maxPressure", 0, 1e10);
  // Equal limits are refused, so a tab covers a real span of pressure. Tabs are checked one at a
  // time and keep the order of the file; nothing here sorts them or compares neighbours.
  if (!(tab.p_max > tab.p_min))
    r.refuse(t["maxPressure"], at + ".maxPressure",
             "a pressao maxima deveria ser maior que a minima");
  tab.a = r.positive(t, "a", at + ".a", 1e6);
  tab.n = r.within(r.child(t, "n", at + ".n"), at + ".n", -5, 0.95);
  tab.k = r.within(r.child(t, "k", at + ".k"), at + ".k", 1.0001, 3);
  tab.T = r.positive(t, "t", at + ".t", 1e5);
  tab.M = r.positive(t, "m", at + ".m", 1e4);
  return tab;
}

DesignPropellant read_propellant(const RicReader& r, const YAML::Node& data) {
  const YAML::Node p = r.map_at(data, "propellant", "data.propellant");
  DesignPropellant prop;
  const YAML::Node name = p["name"];
  // The name is optional: when it is missing or not a scalar, prop keeps its default one.
  if (name.IsDefined() && name.IsScalar()) prop.name = name.Scalar();
  prop.density = r.positive(p, "density", "data.propellant.density", 1e5);
  const YAML::Node tabs = r.child(p, "tabs", "data.propellant.tabs");
  if (!tabs.IsSequence() || tabs.size() == 0)
    r.refuse(tabs, "data.propellant.tabs", "deveria ser uma lista de faixas de pressao");
  // The count is limited before the loop, so an overlong list is refused without reading its tabs.
  if (tabs.size() > 1000) r.refuse(tabs, "data.propellant.tabs", "faixas demais (mais de 1000)");
  for (std::size_t i = 0; i < tabs.size(); ++i)
    prop.tabs.push_back(read_tab(r, tabs[i], "data.propellant.tabs[" + std::to_string(i) + "]"));
  return prop;
}

// The 0.3 propellant: a, n, k, t and m beside the density, one law for every pressure.
DesignPropellant read_propellant_0_3(const RicReader& r, const YAML::Node& data) {
  const YAML::Node p = r.map_at(data, "propellant", "data.propellant");
  // Rebuilds the flat layout as a propellant with one tab, so that read_propellant applies the
  // same limits to both layouts. Taking each key through child makes a missing one refused under
  // the name it has in the file, data.propellant.a; a value out of range is refused later, under
  // data.propellant.tabs[0].a.
  YAML::Node tab(YAML::NodeType::Map);
  for (const char* key : {"a", "n", "k", "t", "m"})
    tab[key] = r.child(p, key, std::string("data.propellant.") + key);
  tab["minPressure"] = 0;
  tab["maxPressure"] = 1.0342e+7;
  YAML::Node migrated(YAML::NodeType::Map);
  // Copied only when present, since the name is optional in read_propellant as well.
  if (p["name"].IsDefined()) migrated["name"] = p["name"];
  migrated["density"] = r.child(p, "density", "data.propellant.density");
  // Pushing onto the new key makes it a sequence, the kind read_propellant demands for tabs.
  migrated["tabs"].push_back(tab);
  // read_propellant looks up the propellant key in the node it is given, so the rebuilt map needs
  // this outer one.
  YAML::Node holder(YAML::NodeType::Map);
  holder["propellant"] = migrated;
  return read_propellant(r, holder);
}

DesignNozzle read_nozzle(const RicReader& r, const YAML::Node& data) {
  const YAML::Node n = r.map_at(data, "nozzle", "data.nozzle");
  DesignNozzle nozzle;
  nozzle.throat = r.positive(n, "throat", "data.nozzle.throat", kMostSize);
  const YAML::Node exit = r.child(n, "exit", "data.nozzle.exit");
  nozzle.exit = r.within(exit, "data.nozzle.exit", 0, kMostSize);
  // An exit equal to the throat passes; only a narrower one is refused.
  if (!(nozzle.exit >= nozzle.throat))
    r.refuse(exit, "data.nozzle.exit", "a saida deveria ser ao menos do tamanho da garganta");
  // These limits are the ones read_fitted sets for korvel.eficienciaProjeto, so an efficiency
  // accepted in one place is accepted in the other. Change them together, because a fitted file
  // carries both.
  nozzle.efficiency = r.within(r.child(n, "efficiency", "data.nozzle.efficiency"),
                               "data.nozzle.efficiency", 0.01, 2);
  nozzle.div_angle =
      r.within(r.child(n, "divAngle", "data.nozzle.divAngle"), "data.nozzle.divAngle", 0, 89);
  nozzle.conv_angle =
      r.within(r.child(n, "convAngle", "data.nozzle.convAngle"), "data.nozzle.convAngle", 0, 89);
  nozzle.throat_length = r.within(r.child(n, "throatLength", "data.nozzle.throatLength"),
                                  "data.nozzle.throatLength", 0, kMostSize);
  // Files without a slag or erosion coefficient get 0 for it; the other nozzle keys must be
  // present.
  nozzle.slag = r.optional_within(n, "slagCoeff", "data.nozzle.slagCoeff", 0, 0, 1e6);
  nozzle.erosion = r.optional_within(n, "erosionCoeff", "data.nozzle.erosionCoeff", 0, 0, 1e-3);
  return nozzle;
}

DesignConfig read_config(const RicReader& r, const YAML::Node& data) {
  const YAML::Node c = r.map_at(data, "config", "data.config");
  DesignConfig config;
  config.ambient = r.within(r.child(c, "ambPressure", "data.config.ambPressure"),
                            "data.config.ambPressure", 0, 1e7);
  config.timestep =
      r.within(r.child(c, "timestep", "data.config.timestep"), "data.config.timestep", 1e-5, 1);
  // The two burnout thresholds fall back to 2.54e-4 and 0.1 when absent, while ambient pressure
  // and time step are required. The time step has a lower limit above zero, so 0 is refused.
  config.burnout_web =
      r.optional_within(c, "burnoutWebThres", "data.config.burnoutWebThres", 2.54e-4, 0, 1);
  config.burnout_thrust =
      r.optional_within(c, "burnoutThrustThres", "data.config.burnoutThrustThres", 0.1, 0, 100);
  return config;
}

FittedKeys read_fitted(const RicReader& r, const YAML::Node& k, const MotorDesign& d) {
  if (!k.IsMap()) r.refuse(k, "korvel", "deveria ser um mapa de chaves");
  FittedKeys f;
  f.eta_cstar = r.within(r.child(k, "etaCstar", "korvel.etaCstar"), "korvel.etaCstar", 0.05, 2);
  f.efficiency_design = r.within(r.child(k, "eficienciaProjeto", "korvel.eficienciaProjeto"),
                                 "korvel.eficienciaProjeto", 0.01, 2);
  const YAML::Node T = r.child(k, "tProjeto", "korvel.tProjeto");
  // Entry i belongs to tab i, so the lengths must agree: three tabs need three values. The
  // design's propellant must therefore be filled before this is called.
  if (!T.IsSequence() || T.size() != d.propellant.tabs.size())
    r.refuse(T, "korvel.tProjeto", "deveria ser a lista do T de projeto de cada faixa");
  for (std::size_t i = 0; i < T.size(); ++i) {
    // The design's T of each tab, held to the range of a tab's own t.
    const double x = r.number(T[i], "korvel.tProjeto");
    if (!(x > 0) || x > 1e5)
      r.refuse(T[i], "korvel.tProjeto",
               message_number(x) + " deveria ser positivo e no maximo " + message_number(1e5));
    f.T_design.push_back(x);
  }
  return f;
}

}  // namespace

MotorDesign motor_design_from_text(const std::string& text, const std::string& path) {
  if (text.size() > kMostBytes)
    throw FileError(path, 0, FileError::Kind::refused,
                    "grande demais para um arquivo de motor (mais de 4 MB)");
  if (text.find('\0') != std::string::npos)
    throw FileError(path, 0, FileError::Kind::refused, "o arquivo tem bytes nulos: nao e YAML");
  const RicReader r(path);
  // Declared outside the try so that a parse failure and a failure in the checks further down get
  // different messages.
  YAML::Node top;
  try {
    top = YAML::Load(text);
  } catch (const YAML::Exception& e) {
    // A null mark means the parser gave no position; otherwise its line, counted from 0, is moved
    // up by one.
    const long line = e.mark.is_null() ? 0 : static_cast<long>(e.mark.line) + 1;
    throw FileError(path, line, FileError::Kind::refused, "o texto nao e YAML legivel");
  }
  try {
    if (!top.IsMap())
      r.refuse(top, "data", "o arquivo deveria ser um mapa com data, type e version");
    MotorDesign design;
    int minor = 0;
    design.version = read_version(r, top, minor);
    check_type(r, top);
    const YAML::Node data = r.map_at(top, "data", "data");
    design.config = read_config(r, data);
    design.nozzle = read_nozzle(r, data);
    // Only minor 3 has the flat propellant; 4, 5 and 6 all go through the tab reader.
    design.propellant = minor < 4 ? read_propellant_0_3(r, data) : read_propellant(r, data);
    const YAML::Node grains = r.child(data, "grains", "data.grains");
    if (!grains.IsSequence() || grains.size() == 0)
      r.refuse(grains, "data.grains", "deveria ser a lista dos graos");
    if (grains.size() > 1000) r.refuse(grains, "data.grains", "graos demais (mais de 1000)");
    for (std::size_t i = 0; i < grains.size(); ++i)
      design.grains.push_back(read_grain(r, grains[i], i));
    // A design that was never fitted has no korvel key, and a null one counts as absent; fitted
    // then keeps its defaults.
    const YAML::Node kept = top["korvel"];
    if (kept.IsDefined() && !kept.IsNull()) design.fitted = read_fitted(r, kept, design);
    return design;
  } catch (const YAML::Exception& e) {
    // yaml-cpp throws its own exceptions when a node is used as the wrong kind. Turning them into
    // FileError leaves callers one type to handle; a FileError from refuse passes this catch
    // unchanged.
    const long line = e.mark.is_null() ? 0 : static_cast<long>(e.mark.line) + 1;
    throw FileError(path, line, FileError::Kind::refused, "estrutura YAML inesperada");
  }
}

namespace {

// Accepts a leading ASCII letter followed by letters, digits and inner spaces. End Burner stands
// as it is, while a hyphen, an accent or a trailing space sends the text to quotes.
bool plain_word(const std::string& s) {
  if (s.empty() || !((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' '))
      return false;
  return s.back() != ' ';
}

// Only the form matters, the value is dropped. One sign is removed first, and the rest must be
// consumed whole: -1.0e-05 is a number, 10 mm and a lone sign are not.
bool number_text(const std::string& s) {
  std::string_view v = s;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  double x = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  return !v.empty() && ec == std::errc() && end == v.data() + v.size();
}

// A scalar of the original file as it was written there: numbers and plain words as they
// stand, anything else in single quotes.
std::string scalar_text(const YAML::Node& n) {
  const std::string& s = n.Scalar();
  if (number_text(s) || plain_word(s)) return s;
  std::string q = "'";
  // Inside single quotes YAML has one escape, the doubled quote: 5' tube becomes '5'' tube'.
  for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// The keys of a map of scalars, one a line at the indent, with some values replaced.
void scalar_map(std::string& out, const YAML::Node& map, const std::string& indent,
                const std::vector<std::pair<std::string, std::string> >& replace = {}) {
  // yaml-cpp walks a map in the order of the file, so the keys come out in their original order.
  for (const auto& kv : map) {
    const std::string key = kv.first.Scalar();  // as read; written quoted where it must be
    std::string value;
    bool replaced = false;
    // A replacement takes effect only where its key is met in the map; one whose key is absent
    // adds no line.
    for (const auto& [k, v] : replace) {
      if (k == key) {
        value = v;
        replaced = true;
      }
    }
    if (!replaced) {
      if (kv.second.IsScalar()) {
        value = scalar_text(kv.second);
      } else {
        // A list or a map (no key the supported grains or the settings hold today): as it
        // stands, in flow style.
        YAML::Node copy = YAML::Clone(kv.second);
        copy.SetStyle(YAML::EmitterStyle::Flow);  // the node's own block style would win
        YAML::Emitter flow;
        flow << YAML::Flow << copy;
        // Copied out here because the buffer belongs to the emitter, which ends with this block.
        value = flow.c_str();
      }
    }
    out += indent + scalar_text(kv.first) + ": " + value + "\n";
  }
}

}  // namespace

std::string fitted_ric_text(const std::string& original_text, const std::string& path,
                            const MotorDesign& f) {
  // Checking the original first refuses a bad file before any text is built, and it lets the code
  // below index required keys, such as data and nozzle, without testing for them.
  const MotorDesign original = motor_design_from_text(original_text, path);
  const YAML::Node top = YAML::Load(original_text);
  const YAML::Node data = top["data"];
  const bool from_0_3 = original.version.compare(0, 4, "0.3.") == 0;
  // The keys written by hand follow alphabetical order at every level, from config to propellant
  // and from data to version. Copied maps keep the order they had.
  std::string out = "data:\n  config:\n";
  scalar_map(out, data["config"], "    ");
  // Added only when the original lacks it, since scalar_map has already copied an existing one and
  // a second line would repeat the key.
  if (from_0_3 && !data["config"]["igniterPressure"].IsDefined())
    out += "    igniterPressure: 1034250.0\n";
  out += "  grains:\n";
  for (const auto& g : data["grains"]) {
    out += "  - properties:\n";
    scalar_map(out, g["properties"], "      ");
    // Four spaces put type in the same column as properties, after the dash, so both belong to one
    // list item.
    out += "    type: " + scalar_text(g["type"]) + "\n";
  }
  out += "  nozzle:\n";
  // Only the efficiency takes the fitted value; the reader requires that key, so the replacement
  // finds its line.
  scalar_map(out, data["nozzle"], "    ", {{"efficiency", ric_number(f.nozzle.efficiency)}});
  out += "  propellant:\n";
  out += "    density: " + scalar_text(data["propellant"]["density"]) + "\n";
  if (data["propellant"]["name"].IsDefined() && data["propellant"]["name"].IsScalar())
    out += "    name: " + scalar_text(data["propellant"]["name"]) + "\n";
  out += "    tabs:\n";
  // The tabs come from the fitted design, not from the original nodes, so a 0.3 file gains its tab
  // list here.
  for (const PropellantTab& t : f.propellant.tabs) {
    out += "    - a: " + ric_number(t.a) + "\n";
    out += "      k: " + ric_number(t.k) + "\n";
    out += "      m: " + ric_number(t.M) + "\n";
    out += "      maxPressure: " + ric_number(t.p_max) + "\n";
    out += "      minPressure: " + ric_number(t.p_min) + "\n";
    out += "      n: " + ric_number(t.n) + "\n";
    out += "      t: " + ric_number(t.T) + "\n";
  }
  out += "korvel:\n";
  out += "  eficienciaProjeto: " + ric_number(f.fitted.efficiency_design) + "\n";
  out += "  etaCstar: " + ric_number(f.fitted.eta_cstar) + "\n";
  out += "  tProjeto:\n";
  // T_design needs one entry for each fitted tab, otherwise read_fitted refuses the file when it
  // is read back.
  for (double T : f.fitted.T_design) out += "  - " + ric_number(T) + "\n";
  // The type's tag as the original has it, in the short form PyYAML writes.
  std::string tag = top["type"].Tag();
  // The parser expands !! to this long prefix; folding it back gives the short form again.
  const std::string yaml_prefix = "tag:yaml.org,2002:";
  if (tag.compare(0, yaml_prefix.size(), yaml_prefix) == 0)
    tag = "!!" + tag.substr(yaml_prefix.size());
  // The tag goes into the output unquoted, so it is kept only when it has 3 to 199 characters from
  // a plain set. Anything else, an untagged type included, gets the default tag below.
  bool tag_plain = tag.size() > 2 && tag.size() < 200;
  for (char c : tag)
    tag_plain =
        tag_plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '.' || c == ':' || c == '/' || c == '!' || c == '-');
  if (!tag_plain) tag = "!!python/object/apply:uilib.fileIO.fileTypes";
  out += "type: " + tag + " [3]\n";
  // A 0.3 file now has tabs and an igniter pressure, so it must be labelled with the layout that
  // has them; otherwise the reader would look for the flat keys.
  const std::string version = from_0_3 ? "0.4.0" : original.version;
  // Turns the dotted version into list items in two passes: 0.5.0 becomes 0,5,0 and then 0, 5, 0.
  std::string parts = version;
  for (char& c : parts)
    if (c == '.') c = ',';
  std::string listed;
  for (char c : parts) listed += c == ',' ? std::string(", ") : std::string(1, c);
  out += "version: !!python/tuple [" + listed + "]\n";
  return out;
}

#endif

// Shared by both builds. The file is read first, so without yaml-cpp the refusal comes only after
// its text has been read.
MotorDesign read_motor_design(const std::string& path) {
  return motor_design_from_text(read_file(path), path);
}

}  // namespace korvel
