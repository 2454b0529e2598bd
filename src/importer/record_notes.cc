#include "importer/record_notes.h"

namespace korvel {

namespace {

UncertaintyInputs budget_of(const ImportOptions& o, const ImportTargets& t, const Conditioned& c) {
  UncertaintyInputs v;
  v.ruido = c.noise.sd;
  v.rho = c.noise.rho;
  v.tara = c.tare.applied ? c.tare.offset : 0.0;
  v.u_tara = c.noise.u_mean;
  v.resolucao = c.resolution;
  v.relogio = o.u_clock;
  v.u_massa = o.u_mass;
  v.u_carga = o.u_scale;
  v.arquivo_cal = t.calibration_name;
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
  if (read.calibration.given)
    notes.range_warning = range_warning(read.calibration.cal, read.calibration.range);
  return notes;
}

}  // namespace korvel
