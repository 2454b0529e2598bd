#pragma once
// The optional grain file ./entrada/korvel_grao.txt: the propellant grain of the firing, N BATES
// segments (cylinders with a round core, the outer surface inhibited). One value per line,
// list-directed like the other input files (the first value of the line, a comment after it):
// N segments, outer diameter D [m], core diameter d0 [m], length of one segment L0 [m], propellant
// density rho [kg/m3], E inhibited end faces of each segment (0, 1 or 2). A grain of segments
// that differ begins with the word segmentos instead: then N, rho, and one row per segment from
// the head end to the nozzle with its D, d0, L0 and E. A folder without it
// runs as before; `korvel taxa` needs it. `korvel importar` writes it from its grain options with
// grain_file_text, checks them with grain_fault, and sets the propellant mass from grain_mass
// unless --massa is given, with the warning of mass_warning when that differs from it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

inline constexpr char kGrainFileName[] = "korvel_grao.txt";

// One BATES segment.
struct Segment {
  double D = 0;   // outer diameter [m]
  double d0 = 0;  // core diameter [m]
  double L0 = 0;  // length [m]
  int32_t E = 0;  // inhibited end faces: 0, 1 or 2
};

// N identical segments (D, d0, L0, E), or, when segments is not empty, those segments as they
// are, from the head end to the nozzle (N their count; D, d0, L0 and E then the first one's).
struct Grain {
  int32_t N = 0;                       // segments
  double D = 0;                        // outer diameter [m]
  double d0 = 0;                       // core diameter [m]
  double L0 = 0;                       // length of one segment [m]
  double rho = 0;                      // propellant density [kg/m3]
  int32_t E = 0;                       // inhibited end faces of each segment: 0, 1 or 2
  std::vector<Segment> segments = {};  // segments that differ; empty for identical ones
};

// The grain of the segments given, each as it is.
Grain segmented_grain(std::vector<Segment> segments, double rho);
// Every segment of the grain, identical ones repeated.
std::vector<Segment> segments_of(const Grain& g);

// "./entrada/korvel_grao.txt".
std::string grain_file_path();

// What makes the values not a BATES grain: the value at fault (1 N, 2 D, 3 d0, 4 L0, 5 rho, 6 E;
// the first in that order) and why, in Portuguese; value 0 when they are one. A grain has at least
// one segment, 0 < d0 < D, L0 > 0, rho > 0 and E in 0..2. For segments that differ, segment names
// the one at fault (1 for the head end's) and value its D, d0, L0 or E.
struct GrainFault {
  int value = 0;
  std::string why;
  int segment = 0;
};
GrainFault grain_fault(const Grain& g);

// A grain no motor has (GrainFault as above): more than 1000 segments, or a diameter or a
// length of more than 10 m (millimetres typed where metres are asked).
GrainFault grain_size_fault(const Grain& g);

// The grain of the file, or nothing when there is no such file. Throws FileError naming the file
// and the line for a file that ends early, an unreadable value (an integer N or E written with a
// point) or values that are not a grain (grain_fault).
std::optional<Grain> read_grain_file(const std::string& path);

// The six lines of the file, each value in its shortest form that reads back as the same double
// and its comment after it, ended with CR LF.
std::string grain_file_text(const Grain& g);
// Writes them to path (the file takes its name when whole). Throws FileError (cannot_write).
void write_grain_file(const std::string& path, const Grain& g);

// The web: the thickness burnt when a segment is consumed, min((D - d0)/2, L0/(2 - E)) (the
// second only with a free end face); of segments that differ, the largest of theirs (the grain
// burns until its last segment is consumed).
double grain_web(const Grain& g);
double segment_web(const Segment& s);
// The propellant mass of the geometry, rho N pi/4 (D^2 - d0^2) L0 [kg] (the sum over segments
// that differ).
double grain_mass(const Grain& g);

// The relative difference allowed between a propellant mass and the geometry's.
inline constexpr double kMassTolerance = 0.02;
// Empty when M [kg] is within 2 % of the geometry's mass; otherwise one console line (ASCII)
// beginning with AVISO that gives both masses and the difference.
std::string mass_warning(double M, const Grain& g);

}  // namespace korvel
