#include "run/finished_line.h"

#include "analysis/certification.h"
#include "analysis/uncertainty.h"
#include "text/number_format.h"

namespace korvel {

namespace {

constexpr int kDigits = 5;

std::string reports_folder(const std::string& folder) {
  std::string shown;
  for (char c : folder) {
    const auto u = static_cast<unsigned char>(c);
    shown += u < 0x20 || u == 0x7F ? '?' : c;
  }
  if (!shown.empty() && shown.back() != '/' && shown.back() != '\\') shown += '/';
  return shown + "resultados/";
}

// With an uncertainty budget, the expanded uncertainty of the total impulse to two digits and
// the class of Itc - U to Itc + U: " +- 4.2 N.s (k = 2, classe K)"; while a source that moves
// the impulse is not known, no U but what is missing: " N.s (U incompleta, falta escala
// (--incerteza-carga PCT ou --calibracao ARQ.cal))".
std::string impulse_uncertainty(const Uncertainty& u) {
  if (!u.present) return " N.s";
  if (u.Itc.partial())
    return " N.s (U incompleta, falta" + std::string(u.Itc.missing.size() > 1 ? "m " : " ") +
           missing_sources(u.Itc) + ")";
  return " +- " + plain_number(u.Itc.U, 2) + " N.s (k = " + plain_number(u.k, 1) + ", classe " +
         u.classe + ")";
}

}  // namespace

std::string finished_line(const Run& run, const std::string& folder) {
  const Certification& c = run.cert;
  return "Motor " + full_designation(c) + ": impulso total " + plain_number(c.It_total, kDigits) +
         impulse_uncertainty(run.unc) + ", empuxo maximo " + plain_number(c.Fpk, kDigits) +
         " N, tempo de queima " + plain_number(c.tb, kDigits) + " s; relatorios em " +
         reports_folder(folder);
}

}  // namespace korvel
