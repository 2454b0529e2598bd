#include "importer/record_notes.h"

#include <cmath>
#include <string>

#include "core/message_text.h"
#include "core/phrase.h"

namespace korvel {

namespace {

UncertaintyInputs budget_of(const ImportOptions& o, const ImportTargets& t, const Conditioned& c) {
  UncertaintyInputs v;
  // A published curve's quiet margins are the import's own zeros: no noise measured there.
  const bool noise = !c.r.curve && (c.tare.baseline || c.noise_after);
  v.ruido = noise ? c.noise.sd : NAN;
  v.rho = noise ? c.noise.rho : NAN;
  v.tara = c.tare.applied ? c.tare.offset : 0.0;
  // After the burn the file's zero was kept: what the stretch there reads is how far off it is.
  v.u_tara = !noise            ? NAN
             : c.tare.baseline ? c.noise.u_mean
             : c.noise_after
                 ? std::sqrt(c.quiet_mean * c.quiet_mean + c.noise.u_mean * c.noise.u_mean)
                 : NAN;
  v.resolucao = c.r.curve || !(c.resolution > 0) ? NAN : c.resolution;
  v.relogio = o.u_clock;
  v.u_massa = o.u_mass;
  v.u_carga = t.calibration_name.empty() ? o.u_scale : 0.0;
  v.arquivo_cal = t.calibration_name;
  // Intervals too short for their rates to be held as doubles leave the clock not known.
  const auto held = [](double x) { return std::isfinite(x) ? x : NAN; };
  v.taxa_mediana = held(c.clock.median_rate);
  v.taxa_minima = held(c.clock.lowest_rate);
  v.taxa_desvio = held(c.clock.rate_sd);
  v.lacunas = c.clock.intervals > 0 ? c.clock.gaps : -1;
  v.maior_lacuna = c.clock.intervals > 0 ? held(c.clock.longest_gap) : NAN;
  return v;
}

}  // namespace

RecordNotes note_record(const ImportOptions& o, const ImportTargets& t, const StandRead& read,
                        const Conditioned& c) {
  RecordNotes notes;
  notes.origin = read.origin;
  notes.budget = budget_of(o, t, c);
  notes.baseline_noise = c.tare.baseline;
  notes.grain = grain_of(o);
  notes.M = o.M ? o.M : notes.grain ? std::optional<double>(grain_mass(*notes.grain)) : read.M;
  if (o.M && notes.grain) notes.mass_warning = mass_warning(*o.M, *notes.grain);
  if (c.clock.intervals > 0 && c.tare.i_fall > c.tare.i_rise && c.burn_samples < kFewestBurnSamples)
    notes.sampling_warning = say(
        "AVISO: a queima (entre os 5 % do maximo) tem so {} amostras do arquivo de origem, a {} "
        "Hz (taxa mediana): menos de {}, o impulso e o pico dependem da interpolacao entre elas",
        {std::to_string(c.burn_samples), message_number(c.clock.median_rate),
         std::to_string(kFewestBurnSamples)});
  if (read.calibration.given)
    notes.range_warning = range_warning(read.calibration.cal, read.calibration.range);
  return notes;
}

}  // namespace korvel
