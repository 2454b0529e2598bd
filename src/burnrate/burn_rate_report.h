#pragma once
// The files of `korvel taxa`.
// One firing, in its folder's ./resultados/:
// - <caso>_taxa.txt (Windows-1252, CR LF, the seven-line header of the reports): the grain, the
//   c* method with its law, the check of the law (check_law), the average method, the products, the
//   definitions and a warning when the web closure is further than 20 % from 100 %;
// - <caso>_taxa.csv (RFC 4180, UTF-8): one row per sample of the burn, t_s, P_Pa, s_m, Ab_m2,
//   Kn, r_m_s and estavel (1 for the samples of the fit);
// - <caso>_taxa_lei.csv: the law, one row per method (here cstar);
// - propelente.yaml: the propellant as openMotor reads it (name, density, one tab of the law
//   over the pressures of the fit, with the products' t, m and k).
// Several firings, in the folder given: taxa.txt (the firings and both laws), taxa_lei.csv (a
// row cstar, the steady samples pooled, and a row media) and propelente.yaml (the average
// method's law; with Pmed too close for it, taxa.txt says so, taxa_lei.csv has no media row and
// propelente.yaml holds only that note).
// Numbers in the CSV and YAML files read back as the same double.

#include <string>
#include <vector>

#include "burnrate/burn_rate.h"
#include "burnrate/law_check.h"

namespace korvel {

// The header of a _lei.csv file.
inline constexpr char kLawColumns[] =
    "metodo,a_mm_s_MPa,n,a_SI,p_min_MPa,p_max_MPa,u_a_mm_s_MPa,u_n,r2,cstar_m_s,fecho_alma_pct";

// The four files of the firing, in ./resultados/ of the working folder, _taxa.txt with what the
// check of the law found; a law the firing does not determine (the check's reasons) gets its
// AVISO in _taxa.txt and stands in propelente.yaml only as comments under that AVISO. Throws
// FileError (cannot_write).
void write_firing_files(const FiringResult& r, const LawCheck& check);

// A firing of several, named by its folder.
struct NamedFiring {
  std::string folder;  // as given (UTF-8)
  const FiringResult* result;
  const LawCheck* check = nullptr;  // what it determines of its law; taxa.txt names a flagged one
};

// The three files of several firings in folder ("" for the current one); failed names the
// folders that gave no law. Throws FileError (cannot_write).
void write_combined_files(const std::vector<NamedFiring>& firings, const CombinedLaw& law,
                          const std::vector<std::string>& failed, const std::string& folder);

// Why several firings give no law by the average method (ASCII): their Pmed too close.
std::string no_average_law(const CombinedLaw& law);

// "<folder>/<name>", or the name alone for the current folder.
std::string path_in(const std::string& folder, const std::string& name);

// A number as YAML 1.1 reads a float: the shortest form that reads back as the same double,
// always with a point in its digits (1.0e-05, 1800.0); .nan, .inf and -.inf.
std::string yaml_number(double x);

// The propellant entry: a comment line, then name, density and the one tab.
// marked_unsound: the same lines after a first line "# AVISO: ...", each made a comment, so that
// nothing reads the law as a sound one.
std::string marked_unsound(const std::string& yaml, const std::string& why);
std::string propellant_yaml(const std::string& comment, const std::string& name_utf8, double rho,
                            const LawFit& fit, const Products& products);

}  // namespace korvel
