#include "input/grain_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/errors.h"
#include "support/case_folder.h"
#include "support/expect_close.h"

namespace korvel {

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(GrainFile, WhatTheWriterWritesReadsBackBitForBit) {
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
  EXPECT_EQ("2                    N - numero de segmentos do grao BATES", lines[0]);
  EXPECT_EQ("0.044                D - diametro externo dos segmentos (m)", lines[1]);
  EXPECT_EQ("0                    E - faces inibidas em cada segmento: 0, 1 ou 2", lines[5]);
}

TEST(GrainFile, AFolderWithoutTheFileHasNoGrain) {
  const CaseFolder folder;
  EXPECT_FALSE(read_grain_file(folder.at("entrada/korvel_grao.txt").string()));
}

TEST(GrainFile, AFaultNamesItsLine) {
  struct Case {
    const char* text;
    long line;
    FileError::Kind kind;
    const char* says;
  };
  const Case cases[] = {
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
  const CaseFolder folder;
  const std::string path = folder.at("entrada/korvel_grao.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    folder.write("entrada/korvel_grao.txt", c.text);
    try {
      read_grain_file(path);
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(c.kind, e.kind);
      EXPECT_EQ(c.line, e.line);
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.says)) << e.what();
      EXPECT_NE(std::string::npos, std::string(e.what()).find("korvel_grao.txt")) << e.what();
    }
  }
}

TEST(GrainFile, WebAndMassByHand) {
  struct Case {
    Grain g;
    double web, mass;
  };
  const double pi = 3.141592653589793;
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
  EXPECT_EQ(
      "AVISO: a massa de propelente M = 665.012 g difere 100 % da massa da geometria do grao, "
      "332.506 g (verifique a massa e as dimensoes do grao)",
      mass_warning(2 * mg, g));
}

}  // namespace

}  // namespace korvel
