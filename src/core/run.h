#pragma once
// The run-wide record: every scalar and per-sample series of one run, grouped by the phase that
// writes it. Each value is written by one phase and only read by the later ones.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/calibration.h"
#include "core/series.h"

namespace korvel {

// read_inputs: the parameter file, the general-data file and the case file, as read; burn_window
// replaces ti, tf and Fcor when automatico = 1.
struct Inputs {
  // ./entrada/param.txt
  double tol = 0;    // relative tolerance of the pressure iteration; Newton step tolerance
  double relax = 0;  // relaxation factor of the secant step
  double itmax = 0;  // trial limit, read as a real; its integer part is used
  double dP0 = 0;    // pressure increment of the first trial of every sample [Pa]
  // ./entrada/korvel_dados_geral.txt
  std::string arquivo_caso;  // case file name, relative to ./entrada/ (90 characters)
  int32_t automatico = 0;    // 1: automatic burn window; anything else: ti, tf of the case file
  double tolIt = 0;          // stop when the round-to-round impulse change is at most this
  double tqmin = 0;          // shortest accepted burn of the automatic definition [s]
  double Fzero = 0;          // zero-force threshold [N]
  // case file
  std::string original;    // load-cell record name, relative to ./entrada/ (50 characters)
  double ti = 0;           // burn window start [s]; replaced by the automatic definition
  double tf = 0;           // burn window end [s]; replaced by the automatic definition
  double Fcor = 0;         // thrust cut-off [N]; replaced by the automatic definition
  double M = 0;            // propellant mass [kg]
  int32_t w = 0;           // acquisition frequency [Hz]
  int32_t nmax = 0;        // line limit: the record may hold at most nmax - 1 lines
  int32_t torig = 0;       // 1: time column of the table on the record's own scale
  int32_t graficos = 0;    // 1: write the plot scripts and run the plotter
  int32_t reservado = 0;   // read and not used
  double Dg = 0;           // nozzle throat diameter [m]
  double pa = 0;           // ambient pressure [Pa]
  int32_t expansao = 0;    // 0 throat, 1 optimum expansion, 2 fixed exit diameter De
  double De = 0;           // exit diameter of the flight nozzle [m]
  int32_t propellant = 0;  // coefficient set 0..3 of the property correlations
  std::string caso;        // case name: names the output files (90 characters)
  std::string titulo;      // title of the test (90 characters)
};

// read_motor_file: the optional motor file ./entrada/korvel_motor.txt, what the program cannot
// measure about the motor, for the header of the RASP file. Defaults when the file is missing.
struct MotorFile {
  bool given = false;        // the file gives all of the five fields below
  double diameter = 0;       // casing diameter [mm]
  double length = 0;         // casing length [mm]
  double loaded_mass = 0;    // loaded motor mass [kg]; without the file, M
  std::string delays = "P";  // delays text, one word ("P": plugged)
  std::string maker = "korvel";
  // The optional lines after the fifth, for the submission files; a text "" and a number NaN
  // where the file ends before them or gives "*" (not known).
  std::string operador;            // who fired the motor
  std::string estojo;              // casing code
  std::string tipo_propelente;     // propellant type, one word
  std::string data_ensaio;         // date of the firing, one word (2026-05-14)
  std::string hora_ensaio;         // time of day of the firing, one word (14:05:00)
  double altitude = NAN;           // elevation of the site above sea level [m]
  double temperatura = NAN;        // temperature of the motor [degrees C]
  double massa_final = NAN;        // motor mass after the firing [kg]
  double pressao_local = NAN;      // atmospheric pressure at the site during the firing [Pa]
  std::string tipo_motor;          // "single-use", "reloadable" or "hybrid"
  bool loaded_mass_given = false;  // the file gives the loaded mass
};

// read_import_notes: the stand file `korvel importar` made the record from, when the import left
// its note (korvel_origem.txt) in ./entrada/.
struct ImportNotes {
  bool source_given = false;
  std::string source_name;    // the stand file's name, without folders (Windows-1252)
  uint64_t source_size = 0;   // its size [bytes]
  std::string source_sha256;  // its SHA-256, 64 lower-case hexadecimal digits
};

// read_uncertainty_file: the optional file ./entrada/korvel_incerteza.txt, what the uncertainty
// budget needs that the record alone does not say, and the calibration it names.
// A source that was neither measured nor given ("nao informada" in the file) is NaN: the budget
// leaves it out of the figures it matters to and marks their U partial.
struct UncertaintyInputs {
  bool given = false;       // the file exists and was read: the run makes the budget
  double ruido = 0;         // standard deviation of the baseline noise [N]
  double rho = 0;           // its lag-one autocorrelation (the noise taken as first-order
                            // autoregressive: samples k apart correlate by rho^k)
  double tara = 0;          // the tare subtracted from the record [N]
  double u_tara = 0;        // its standard uncertainty, the same error over the whole burn [N]
  double resolucao = 0;     // step of the readings [N]; standard uncertainty resolucao/sqrt(12)
  double relogio = 0;       // standard uncertainty of the sample interval [ppm]
  double u_massa = 0;       // standard uncertainty of the propellant mass [g]
  double u_carga = 0;       // relative standard uncertainty of the cell's scale without a
                            // calibration file [%]
  std::string arquivo_cal;  // the calibration file in ./entrada/ ("" for none)
  bool calibrated = false;  // arquivo_cal was given and read into cal
  Calibration cal;
  // The stand file's own clock, found by the import (NaN and -1 in a file without them):
  double taxa_mediana = NAN;  // 1 / median interval [Hz]
  double taxa_minima = NAN;   // 1 / the longest interval that is not a gap [Hz]
  double taxa_desvio = NAN;   // standard deviation of 1 / interval [Hz]
  long lacunas = -1;          // gaps: intervals over three median intervals
  double maior_lacuna = NAN;  // the longest of them [s], 0 without gaps
};

// count_record and read_record.
struct Record {
  int32_t nc = 0;     // number of samples (lines of the record)
  double dt = 0;      // sample interval 1/w [s]
  std::string bytes;  // the record file as counted, kept until it has been read
};

// The per-sample series, all indexed 1..nc: created by create_series (Ii by integrate_impulse).
// t and F are filled by read_record, F's gaps by burn_window; fm, P0, c_inst, FP and FQML by
// reconstruct_pressure, for the window samples; write_time_series_table adds ti to t when
// torig = 1.
struct Samples {
  Series t;       // time on the record's scale [s]
  Series F;       // thrust [N]
  Series fm;      // mass flow [kg/s]
  Series P0;      // chamber stagnation pressure [Pa]
  Series c_inst;  // effective exhaust velocity [m/s]
  Series FP;      // pressure thrust [N]
  Series FQML;    // momentum thrust [N]
  Series rq;      // stays 0
  Series Ii;      // impulse of the interval that ends at the sample [N.s]
};

// read_pressure_channel: the measured chamber pressure, the third number of every line of the
// record, when every line has one.
struct PressureChannel {
  bool present = false;  // every line of the record has a third number
  int32_t lines = 0;     // the lines that have one
  Series Pm;             // measured chamber pressure, absolute [Pa], indexed like t; empty
                         // when not present
};

// burn_window.
struct Window {
  int32_t i_ti = 0;  // first sample of the burn window
  int32_t i_tf = 0;  // last sample; the window is empty when i_tf < i_ti
  double Fmax = 0;   // largest F in the window [N]
  double Fmin = 0;   // smallest F in the window [N]
  double tmax = 0;   // t of the sample of Fmax [s]
  double tmin = 0;   // t of the sample of Fmin [s]
};

// integrate_impulse.
struct Impulse {
  double It = 0;  // total impulse of the burn window [N.s]
};

// Values of the latest thrust-model evaluation (reconstruct_pressure, through thrust_model).
struct ThrustState {
  double Gamma = 0;   // ratio of specific heats at the trial pressure
  double T0 = 0;      // chamber stagnation temperature [K]
  double R = 0;       // gas constant of the products [J/(kg.K)]
  double Mopt = 0;    // Mach number of full expansion to pa
  double mdot = 0;    // mass flow [kg/s]
  double V = 0;       // gas velocity [m/s]
  double pe = 0;      // exit pressure [Pa]
  double F_calc = 0;  // modelled thrust [N]
  double Ee = 0;      // area ratio that optimum expansion would need (fixed-diameter case)
  double Ds = 0;      // exit diameter of optimum expansion [m] (fixed-diameter case)
  double Me = 0;      // exit Mach number at De (fixed-diameter case)
  double Xc = 0;      // condensed mass fraction at the trial pressure
};

// reconstruct_pressure.
struct Chamber {
  double c = 0;       // mean effective exhaust velocity It/M [m/s]
  double tq = 0;      // burn time tf - ti [s]
  double Fmed = 0;    // mean thrust It/tq [N]
  double Ag = 0;      // throat area [m2]
  double fm_num = 0;  // time mean of fm over the window [kg/s]
  double c_num = 0;   // time mean of c_inst over the window [m/s]
  double It_num = 0;  // time integral of fm * c_inst over the window [N.s]
  double EIt = 0;     // percent error of the total impulse [%]
  ThrustState model;  // the latest thrust-model evaluation
};

// classify_motor.
struct Classification {
  std::string classe = std::string(4, '\0');  // motor class, four characters
};

// write_summary_report, through summarize_case and embarked_masses.
struct Summary {
  double Efm = 0;   // percent error of the mean mass flow [%]
  double Ec = 0;    // percent error of the mean exhaust velocity [%]
  double pmed = 0;  // mean chamber pressure of the window [bar]
  double pmax = 0;  // largest chamber pressure of the window [bar]
  double pm = 0;    // mean chamber pressure over the whole record [Pa]
  double Xc = 0;    // condensed mass fraction at pm
  double mg = 0;    // embarked gas mass [g]
  double mc = 0;    // embarked condensed mass [g]
  double mp = 0;    // embarked propellant mass [g]
};

// certify_motor: the curve by the 5 %-of-peak rule. Times are on the
// record's scale; sample numbers count from 1 like the series.
struct Certification {
  bool burn = false;     // some sample above 0 and a finite peak; otherwise the figures are NaN
  int32_t i_peak = 0;    // first sample of the peak thrust
  double Fpk = 0;        // peak thrust [N]
  double tpk = 0;        // its time [s]
  double t_rise = 0;     // first rise above 5 % of the peak [s]
  double t_fall = 0;     // last fall below 5 % of the peak, or the record's end [s]
  double tb = 0;         // burn time t_fall - t_rise [s]
  int32_t i_start = 0;   // whole curve: last zero sample before the rise, or the first sample
  int32_t i_end = 0;     // first zero sample after the fall, or the last sample
  int32_t i_rise = 0;    // first sample above 5 % of the peak
  int32_t i_fall = 0;    // last sample above it before any charge spike
  double It_total = 0;   // impulse of the whole curve [N.s]
  double It_window = 0;  // impulse between t_rise and t_fall [N.s]
  double Favg = 0;       // average thrust It_window / tb [N]
  double Is = 0;         // specific impulse It_total / (M go) [s]
  std::string classe;    // class of It_total, four characters ("-   " when none)
  double lower = 0;      // its band, lower < It_total <= upper [N.s]
  double upper = 0;
  double in_band = 0;  // how far into the band, percent of its width
  // Samples far above the rest of the curve, in time order: each is more than ten times the
  // largest sample that is not within two samples of it (a reading fault, not thrust).
  struct Wild {
    int32_t i;         // the sample
    double F;          // its thrust [N]
    double rest_peak;  // the largest sample apart from it and its neighbours [N]
  };
  std::vector<Wild> wild;
  double t10_rise = 0;    // first rise above 10 % of the peak [s]
  double t10_fall = 0;    // last fall below 10 % of the peak before any charge spike [s]
  double ta10 = 0;        // action time t10_fall - t10_rise [s]
  bool ejection = false;  // a charge spike follows the burn; it stays out of t_fall and impulses
  double t_ejection = 0;  // its rise above 5 % of the peak [s]
  double delay = 0;       // ejection delay t_ejection - t_fall [s]
  double noise_sd = 0;    // standard deviation of the samples before the whole curve [N]
  double noise_pp = 0;    // their peak to peak [N]
};

// budget_uncertainty: the uncertainty of the certification figures, when
// ./entrada/korvel_incerteza.txt exists. Each figure has one contribution per source, a standard
// uncertainty in the figure's unit, in the order of sources; they combine as the root of the
// sum of their squares (first-order propagation: every source is independent of the others).
struct FigureUncertainty {
  double value = 0;                  // the figure
  std::vector<double> parts;         // contribution of each source; NaN for one not known
  double u = 0;                      // combined standard uncertainty (of the known sources)
  double U = 0;                      // expanded uncertainty k u
  std::vector<std::string> missing;  // the sources not known that move the figure: u and U
                                     // are then partial, no uncertainty of the figure
  double bound = NAN;  // what the sampling may miss of the figure (a bound, not in u): Itc and
                       // Fpico, from the longest interval of the source's samples
  double step = NAN;   // Fpico: how far below the peak the next highest sample lies; Fmed5 and
                       // tq5: how near the 5 % level the nearest sample lies but the four around
                       // the crossings [N]
  bool nonlinear = false;  // that sample lies within two ruido: the figure is no longer linear
                           // in the noise (the largest of several noisy samples, a crossing that
                           // jumps), and u does not describe it
  bool partial() const { return !missing.empty(); }
};

struct Uncertainty {
  bool present = false;              // the budget was made
  double k = 2;                      // coverage factor (about 95 %)
  std::vector<std::string> sources;  // "ruido", "zero", "calibracao", "cargas" or "escala",
                                     // "resolucao", "relogio", "massa"
  FigureUncertainty Itc, Fpico, Fmed5, tq5, Is;
  bool has_Is = false;         // a propellant mass above 0 was given
  std::string classe;          // class of Itc - U to Itc + U: "G", or "F/G" across a bound
  bool class_certain = false;  // Itc - U and Itc + U lie in one class
  double relogio = 0;          // the clock's standard uncertainty used [ppm]
  bool clock_assumed = false;  // not given: the default of a quartz clock
  double h_sampling = NAN;     // the interval the sampling bounds are taken at [s]
};

// correct_to_sea_level: the certification figures as the motor would give them at 101.325 kPa,
// F + (p_site - p0) A_e over the burn (t_rise to t_fall), when the site's pressure (given, or from
// its altitude by the standard atmosphere) and the exit diameter De are known.
struct SeaLevel {
  bool present = false;        // the correction was made
  bool from_altitude = false;  // p_site from the altitude, not given
  double p_site = 0;           // atmospheric pressure at the site [Pa]
  double Ae = 0;               // exit area pi De^2 / 4 [m2]
  double dF = 0;               // thrust shift (p_site - p0) Ae [N]
  double It_total = 0;         // whole-curve impulse corrected: Itc + dF tb [N.s]
  double It_window = 0;        // impulse between the crossings corrected: It5 + dF tb [N.s]
  double Favg = 0;             // average thrust corrected: Fmed5 + dF [N]
  double Fpk = 0;              // peak thrust corrected: Fpico + dF [N]
  double Is = 0;               // specific impulse of It_total [s]
  std::string classe;          // class of It_total, four characters
};

// measure_pressure: the measured chamber pressure against the thrust and the model. Window
// means and integrals over the burn window; medians, extremes and RMS over the window samples
// whose Pm is above 10 % of Pmax_m. Times on the record's scale.
struct MeasuredPressure {
  double Pmax_m = 0;            // largest Pm of the window [Pa]
  double tPmax_m = 0;           // its time [s]
  double Pmed_m = 0;            // time mean of Pm over the burn window [Pa]
  double Pmed5_m = 0;           // time mean of Pm between the 5 %-of-peak thrust crossings [Pa]
  double t10i = 0;              // first rise of Pm above 10 % of Pmax_m [s]
  double t10f = 0;              // last fall below it, or the record's end [s]
  double ta_p = 0;              // pressure action time t10f - t10i [s]
  double Pm_integral = 0;       // integral of Pm dt over the intervals of It [Pa.s]
  double cstar_m = 0;           // Ag * Pm_integral / M [m/s]
  double cstar_t = 0;           // window mean of Pm Ag / mdot_throat(Pm) of the model [m/s]
  double eta_cstar = 0;         // cstar_m / cstar_t
  double Cf_m = 0;              // It / (Ag * Pm_integral)
  double Cf_m_med = 0;          // median of F / (Pm Ag)
  double Cf_model = 0;          // window integral of F over Ag times the window integral of P0
  double Cf_model_med = 0;      // median of F / (P0 Ag)
  double eta_Cf = 0;            // Cf_m / Cf_model
  int32_t n_above = 0;          // window samples with Pm above 10 % of Pmax_m
  double ratio_med = 0;         // median of P0 / Pm
  double ratio_min = 0;         // smallest P0 / Pm
  double ratio_max = 0;         // largest P0 / Pm
  double rms = 0;               // RMS of (P0 - Pm) / Pm
  double P0max = 0;             // largest P0 of the window [Pa]
  double Pmax_ratio = 0;        // P0max / Pmax_m
  double lag = 0;               // shift of Pm that best aligns it with P0; > 0: Pm comes later [s]
  bool Cf_implausible = false;  // Cf_m outside 0.8 .. 2.2
  bool cstar_implausible = false;  // eta_cstar above 1.15 or below 0.5
  bool never_rises = false;        // Pm never above 1.5 pa
};

// read_formulation / measure_efficiencies: with ./entrada/korvel_formulacao.txt and a measured
// pressure, the firing against the ideal of its propellant, the chemical equilibrium at the
// mean measured chamber pressure (shifting equilibrium for c* and Cf). The measured c* and Cf
// take the pressure integral over the whole choked action (Pm at or above pa times the ideal's
// chamber-to-throat ratio), so that eta_Isp = eta_c* eta_Cf = (It/M) / Isp_ideal.
struct Efficiencies {
  bool given = false;              // the formulation file was read
  std::vector<std::string> parts;  // "KNO3:65", ... as the file gives them
  std::string formulation;         // "KNO3 65 %, sorbitol 35 %"
  bool present = false;            // computed: given, a measured pressure, the ideal solved
  std::string why_not;             // given and a measured pressure, not computed: why
  double P = 0;                    // chamber pressure of the ideal, Pmed_m [Pa]
  double cstar_ideal = 0;          // [m/s]
  double Cf_ideal = 0;             // for the firing's nozzle at pa, flowing full
  double Isp_ideal = 0;            // cstar_ideal Cf_ideal [m/s]
  double eps = 0;                  // area ratio of the ideal's nozzle
  double pe = 0;                   // its exit pressure [Pa]
  double choke_ratio = 0;          // chamber over throat pressure of the ideal
  double t_choked = 0;             // time of the choked action [s]
  double Pm_choked = 0;            // integral of Pm dt over the choked action [Pa.s]
  double cstar_m = 0;              // Ag Pm_choked / M [m/s]
  double Cf_m = 0;                 // It / (Ag Pm_choked)
  double eta_cstar = 0, eta_Cf = 0, eta_Isp = 0;
  bool has_U = false;  // the budget gave U of Is: eta_Isp carries it
  double U_eta_Isp = 0;
  // The ideal given as figures (entrada/korvel_ideal.csv): its c* and Cf stand for the
  // equilibrium's, at that file's chamber pressure and expansion (given is then true too).
  bool ideal_given = false;
  double given_cstar = 0, given_Cf = 0, given_gamma = 0;  // [m/s]; Cf 0 when the file has none
  double given_pe = 0;                                    // [Pa]; 0 when the file has none
};

// One run, its groups in the order of the phases that write them.
struct Run {
  Inputs in;
  MotorFile motor;
  ImportNotes notes;
  UncertaintyInputs unc_in;
  Record rec;
  Samples s;
  PressureChannel pc;
  Window win;
  Impulse imp;
  Chamber ch;
  Classification cls;
  Summary sum;
  Certification cert;
  Uncertainty unc;
  SeaLevel sea;
  MeasuredPressure mp;
  Efficiencies eff;
};

}  // namespace korvel
