/*
 * Pins down the text form of a propellant grain and the figures computed from it. Grains go out
 * through write_grain_file and come back through read_grain_file with their numbers unchanged to
 * the bit, both in the six-line form for equal segments and in the form with a row per segment.
 * Broken texts go through expect_refused, which inspects the FileError the reader throws. The
 * remaining tests hold webs, masses and the mass warning against values worked by hand.
 */
#include "input/grain_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

#include "core/errors.h"
#include "support/case_folder.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

// Compares the representation, not the value: unlike ==, it tells 0.0 from -0.0 and accepts a NaN
// that kept its bits.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A grain file the reader refuses: the line it names, the kind of fault and a part of its text.
struct BadGrainFile {
  const char* text;
  // Counted from 1, blank lines included; when the file ends early, it is the line where the
  // absent value would stand.
  long line;
  FileError::Kind kind;
  const char* says;
};

// Each file, written as entrada/korvel_grao.txt, is refused with its line, its kind and a text
// that names the file.
void expect_refused(std::span<const BadGrainFile> cases) {
  const CaseFolder folder;
  const std::string path = folder.at("entrada/korvel_grao.txt").string();
  for (const BadGrainFile& c : cases) {
    SCOPED_TRACE(c.text);
    folder.write("entrada/korvel_grao.txt", c.text);
    try {
      read_grain_file(path);
      // Reached only when the reader returns normally; the failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(c.kind, e.kind);
      EXPECT_EQ(c.line, e.line);
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.says)) << e.what();
      EXPECT_NE(std::string::npos, std::string(e.what()).find("korvel_grao.txt")) << e.what();
    }
  }
}

TEST(GrainFile, WhatTheWriterWritesReadsBackBitForBit) {
  // The fields are N, D, d0, L0, rho, E. As a double, 0.1 + 0.2 is 0.30000000000000004, so a
  // writer that kept 15 digits would bring back 0.3 and fail.
  const Grain grains[] = {
      {2, 0.044, 0.016, 0.07, 1800, 0},
      {1, 0.1 + 0.2, 0.1, 1e-5 * 3, 1750.0000000000002, 1},  // digits that need 17 places
      {7, 98.5e-3, 31.75e-3, 0.1524, 1.6e3, 2},
  };
  const CaseFolder folder;
  for (const Grain& g : grains) {
    SCOPED_TRACE(g.N);
    const std::string path = folder.at("entrada/korvel_grao.txt").string();
    write_grain_file(path, g);
    const std::optional<Grain> back = read_grain_file(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(g.N, back->N);
    EXPECT_EQ(g.E, back->E);
    for (const auto& [want, got] : {std::pair{g.D, back->D}, std::pair{g.d0, back->d0},
                                    std::pair{g.L0, back->L0}, std::pair{g.rho, back->rho}}) {
      EXPECT_TRUE(same_bits(want, got)) << want << " came back as " << got;
    }
  }
}

TEST(GrainFile, EachLineHoldsItsValueAndAComment) {
  const std::string text = grain_file_text({2, 0.044, 0.016, 0.07, 1800, 0});
  const std::vector<std::string> lines = records(text);
  ASSERT_EQ(6u, lines.size());
  // Values are padded so that the comment starts at column 22: 2 takes 20 blanks after it, 0.044
  // takes 16.
  EXPECT_EQ("2                    N - numero de segmentos do grao BATES", lines[0]);
  EXPECT_EQ("0.044                D - diametro externo dos segmentos (m)", lines[1]);
  EXPECT_EQ("0                    E - faces inibidas em cada segmento: 0, 1 ou 2", lines[5]);
}

TEST(GrainFile, AFolderWithoutTheFileHasNoGrain) {
  const CaseFolder folder;
  // An absent file gives an empty optional, not a FileError: having no grain is a valid state.
  EXPECT_FALSE(read_grain_file(folder.at("entrada/korvel_grao.txt").string()));
}

TEST(GrainFile, AFaultNamesItsLine) {
  const BadGrainFile cases[] = {
      {"2\n0.044\n0.044\n0.07\n1800\n0\n", 3, FileError::Kind::refused, "nao e um grao BATES"},
      {"2\n0.044\n0.05\n0.07\n1800\n0\n", 3, FileError::Kind::refused, "menor que o diametro"},
      {"2\n0.044\n0\n0.07\n1800\n0\n", 3, FileError::Kind::refused, "d0 = 0 m"},
      {"2\n0.044\n0.016\n0\n1800\n0\n", 4, FileError::Kind::refused, "L0 = 0 m"},
      {"2\n0.044\n0.016\n-0.07\n1800\n0\n", 4, FileError::Kind::refused, "positivo"},
      {"0\n0.044\n0.016\n0.07\n1800\n0\n", 1, FileError::Kind::refused, "um segmento"},
      {"2\n-0.044\n0.016\n0.07\n1800\n0\n", 2, FileError::Kind::refused, "D = -0.044 m"},
      {"2\n0.044\n0.016\n0.07\n0\n0\n", 5, FileError::Kind::refused, "densidade"},
      {"2\n0.044\n0.016\n0.07\n1800\n3\n", 6, FileError::Kind::refused, "0, 1 ou 2"},
      {"2.0\n0.044\n0.016\n0.07\n1800\n0\n", 1, FileError::Kind::unreadable, "2.0"},
      {"2\n0.044\n0.016\n0.07\n1800\n", 6, FileError::Kind::ended_early, ""},  // E missing
      // Sizes in millimetres where metres are asked, a count of segments no motor has.
      {"2\n75\n25\n100\n1800\n0\n", 2, FileError::Kind::refused,
       "D = 75 m passa de 10 m: os tamanhos do grao sao em metros, nao em milimetros"},
      {"2\n0.075\n0.025\n100\n1800\n0\n", 4, FileError::Kind::refused, "L0 = 100 m passa de 10 m"},
      {"5000\n0.075\n0.025\n0.1\n1800\n0\n", 1, FileError::Kind::refused,
       "N = 5000: mais de 1000 segmentos"},
      // A blank line and comments: the line is the file's own.
      {"2 N\n\n0.044 D\n0.016 d0\n0.07 L0\n1800 rho\n-1 E\n", 7, FileError::Kind::refused,
       "E = -1"},
  };
  expect_refused(cases);
}

TEST(GrainFile, WebAndMassByHand) {
  struct Case {
    Grain g;
    double web, mass;
  };
  const double pi = 3.141592653589793;
  // The web is the smaller of (D - d0) / 2 = 0.014 and, while a face is free, L0 / (2 - E). For L0
  // = 0.02 the second is 0.01 with E = 0, which wins, and 0.02 with E = 1, which does not; E = 2
  // leaves only the radial web. E does not enter the mass.
  const Case cases[] = {
      // 2 segments: volume 2 pi/4 (0.044^2 - 0.016^2) 0.07 = 0.002352 pi/4 m3.
      {{2, 0.044, 0.016, 0.07, 1800, 0}, 0.014, 1800 * 0.0002352 * pi / 4},
      // Short segments with free faces burn through their length first: L0 / (2 - E).
      {{1, 0.044, 0.016, 0.02, 1000, 0}, 0.01, 1000 * 0.0000336 * pi / 4},
      {{1, 0.044, 0.016, 0.02, 1000, 1}, 0.014, 1000 * 0.0000336 * pi / 4},
      {{1, 0.044, 0.016, 0.02, 1000, 2}, 0.014, 1000 * 0.0000336 * pi / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.g.E);
    expect_close(c.web, grain_web(c.g));
    expect_close(c.mass, grain_mass(c.g));
  }
}

// Segments that differ: a row each, read back bit for bit; an old six-line file still reads.
TEST(GrainFile, SegmentsThatDifferReadBackRowByRow) {
  const Grain g = segmented_grain({{0.11427, 0.04644, 0.20103, 0},
                                   {0.1 + 0.2, 0.1, 1e-5 * 3, 1},
                                   {0.11474, 0.06064, 0.19332, 2}},
                                  1656.01);
  const CaseFolder folder;
  const std::string path = folder.at("entrada/korvel_grao.txt").string();
  write_grain_file(path, g);
  const std::vector<std::string> lines = records(folder.read("entrada/korvel_grao.txt"));
  // Three heading lines (the word segmentos, N, rho) and three rows. The form for equal segments
  // has six lines too, so the line count cannot tell the forms apart.
  ASSERT_EQ(6u, lines.size());
  EXPECT_EQ("segmentos            grao de segmentos BATES diferentes, da cabeca ao bocal",
            lines[0]);
  EXPECT_EQ("3                    N - numero de segmentos", lines[1]);
  EXPECT_EQ("0.11427 0.04644 0.20103 0  segmento 1: D, d0, L0 (m), E faces inibidas", lines[3]);
  const std::optional<Grain> back = read_grain_file(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(3, back->N);
  EXPECT_TRUE(same_bits(g.rho, back->rho));
  ASSERT_EQ(3u, back->segments.size());
  for (std::size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const Segment& want = g.segments[j];
    const Segment& got = back->segments[j];
    EXPECT_TRUE(same_bits(want.D, got.D) && same_bits(want.d0, got.d0) &&
                same_bits(want.L0, got.L0));
    EXPECT_EQ(want.E, got.E);
  }
}

TEST(GrainFile, AFaultOfASegmentNamesItsRow) {
  const BadGrainFile cases[] = {
      {"segmentos\n2\n1656\n0.1 0.05 0.2 0\n0.1 0.12 0.2 0\n", 5, FileError::Kind::refused,
       "segmento 2: o nucleo d0 = 0.12 m"},
      {"segmentos\n2\n1656\n0.1 0.05 0.2 0\n0.1 0.05 0.2 0.5\n", 5, FileError::Kind::refused,
       "segmento 2: E = 0.5"},
      {"segmentos\n2\n1656\n0.1 0.05 0.2 0\n", 5, FileError::Kind::ended_early, ""},  // a row short
      {"segmentos\n0\n1656\n", 2, FileError::Kind::refused, "um segmento"},
      {"segmentos\n1\n-1\n0.1 0.05 0.2 0\n", 3, FileError::Kind::refused, "densidade"},
      {"segmentos\n1\n1656\n0.1 0.05 x 0\n", 4, FileError::Kind::unreadable, "x"},
  };
  expect_refused(cases);
}

// Two segments of one grain: one 50 by 20 by 100 mm with free faces (web 15 mm, volume
// pi/4 0.0021 0.1), one 50 by 30 by 100 mm with both faces inhibited (web 10 mm, pi/4 0.0016 0.1).
TEST(GrainFile, TheWebAndTheMassOfSegmentsThatDiffer) {
  // The web expected is the larger of 0.015 and 0.010. The mass adds both volumes under one
  // density: 0.00021 + 0.00016 = 0.00037, times pi/4.
  const Grain g = segmented_grain({{0.05, 0.02, 0.1, 0}, {0.05, 0.03, 0.1, 2}}, 1700);
  const double pi = 3.141592653589793;
  expect_close(0.015, grain_web(g));
  expect_close(1700 * pi / 4 * 0.00037, grain_mass(g));
  EXPECT_EQ("", grain_fault(g).why);
}

TEST(GrainFile, AMassMoreThanTwoPercentFromTheGeometrysIsWarnedOf) {
  const Grain g{2, 0.044, 0.016, 0.07, 1800, 0};
  const double mg = grain_mass(g);  // 332.506 g
  struct Case {
    double ratio;
    bool warned;
  };
  const Case cases[] = {{1.0, false},  {1.019, false}, {0.981, false},
                        {1.021, true}, {0.979, true},  {2.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const std::string w = mass_warning(c.ratio * mg, g);
    EXPECT_EQ(c.warned, !w.empty()) << w;
  }
  // The percentage is relative to the geometry's mass: (665.012 - 332.506) / 332.506 is 100 %,
  // where dividing by M would give 50 %.
  EXPECT_EQ(
      "AVISO: a massa de propelente M = 665.012 g difere 100 % da massa da geometria do grao, "
      "332.506 g (verifique a massa e as dimensoes do grao)",
      mass_warning(2 * mg, g));
}

}  // namespace

}  // namespace korvel
