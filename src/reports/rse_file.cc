#include "reports/rse_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "analysis/certification.h"
#include "core/output.h"
#include "core/paths.h"
#include "reports/eng_file.h"
#include "reports/html_page.h"
#include "text/layout.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr int kDigits = 7;  // of the attributes, as the certification report prints them

// ASCII text for an XML attribute or element (the escapes of HTML are XML's too).
std::string xml_text(std::string_view text) { return html_text(ascii_text(text)); }

std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// The delays as the engine file lists them: "6-10-14" becomes "6,10,14"; "P" stays.
std::string delay_list(std::string_view delays) {
  std::string out(delays);
  std::replace(out.begin(), out.end(), '-', ',');
  return xml_text(out);
}

// A mass [g] or a length [mm] of the points: three decimals.
std::string mass_text(double x) {
  if (!std::isfinite(x)) return plain_number(x, 1);
  constexpr int kWidth = 40;
  char field[kWidth];
  put_fixed(field, kWidth, 3, x);
  const std::string_view text(field, kWidth);
  return std::string(text.substr(text.find_first_not_of(' ')));
}

}  // namespace

std::string rse_text(const Run& run, const std::vector<CurvePoint>& given) {
  const Certification& c = run.cert;
  const MotorFile& motor = run.motor;
  const double propWt = run.in.M * 1000;
  const bool light = motor.loaded_mass * 1000 < propWt;  // NaN-safe: a NaN mass is kept
  const double initWt = light ? propWt : motor.loaded_mass * 1000;

  // The points as the .eng prints them, from (0, 0) on, and the impulse delivered up to each.
  struct Shown {
    std::string t, F;
    double t_value, F_value;
  };
  std::vector<Shown> points = {{"0", "0", 0.0, 0.0}};
  const double dt = run.rec.dt;
  for (const CurvePoint& p : given) {
    Shown s{eng_time_text(p.t, dt), eng_thrust_text(p.F), 0.0, 0.0};
    s.t_value = std::strtod(s.t.c_str(), nullptr);
    s.F_value = std::strtod(s.F.c_str(), nullptr);
    if (s.t_value > 0) points.push_back(s);
  }
  std::vector<double> delivered(points.size(), 0.0);
  for (std::size_t k = 1; k < points.size(); ++k) {
    delivered[k] = delivered[k - 1] + 0.5 * (points[k - 1].F_value + points[k].F_value) *
                                          (points[k].t_value - points[k - 1].t_value);
  }
  const double total = delivered.back();

  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  s += "<engine-database>\r\n  <engine-list>\r\n    <engine";
  s += attribute("mfg", xml_text(motor.maker));
  s += attribute("code", xml_text(designation(c)));
  s += attribute("dia", plain_number(motor.diameter, kDigits));
  s += attribute("len", plain_number(motor.length, kDigits));
  s += attribute("initWt", plain_number(initWt, kDigits));
  s += attribute("propWt", plain_number(propWt, kDigits));
  s += attribute("delays", delay_list(motor.delays));
  s += attribute("Itot", plain_number(c.It_total, kDigits));
  s += attribute("avgThrust", plain_number(c.Favg, kDigits));
  s += attribute("peakThrust", plain_number(c.Fpk, kDigits));
  s += attribute("burn-time", plain_number(c.tb, kDigits + 1));
  s += attribute("Isp", plain_number(c.Is, kDigits));
  s += attribute("throatDia", plain_number(run.in.Dg * 1000, kDigits));
  s += attribute("auto-calc-mass", "0");
  s += attribute("auto-calc-cg", "0");
  s += ">\r\n      <comments>";
  s += xml_text(trimmed(run.in.titulo)) + "; caso " + xml_text(trimmed(run.in.caso)) +
       "; korvel " KORVEL_VERSION ": curva de empuxo do ensaio estatico, " +
       std::to_string(points.size()) + " pontos";
  if (!motor.given) {
    s += "; diametro, comprimento, massa total, retardos e fabricante sao valores padrao: os "
         "valores reais vem de " +
         motor_file_path();
  }
  if (light) {
    s += "; a massa total carregada do arquivo do motor e menor que a massa de propelente: "
         "initWt e a massa de propelente";
  }
  s += "</comments>\r\n      <data>\r\n";
  // Where the points deliver no impulse (a curve without a burn) the mass stays initWt.
  const double cg = motor.length / 2;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double burnt = total > 0 ? delivered[k] / total : 0.0;
    const double m = initWt - propWt * burnt;
    s += "        <eng-data t=\"" + points[k].t + "\" f=\"" + points[k].F + "\" m=\"" +
         mass_text(m) + "\" cg=\"" + mass_text(cg) + "\"/>\r\n";
  }
  s += "      </data>\r\n    </engine>\r\n  </engine-list>\r\n</engine-database>\r\n";
  return s;
}

void write_rse_file(const Run& run, const std::vector<CurvePoint>& points) {
  Output out = Output::file(result_path(run.in, ".rse"));
  out.write_block(rse_text(run, points));
  out.close();
}

}  // namespace korvel
