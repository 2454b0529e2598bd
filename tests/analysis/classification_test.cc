/*
 * Pins how an impulse maps to a motor class and an average force to a designation number. Class
 * strings are padded with blanks to four characters, and each band includes its upper edge. The
 * last tests run classify_motor on a Run, which reads imp.It, writes cls.classe and logs one line.
 */
#include "analysis/classification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace korvel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The next double after x, so that above(2.5) is the smallest value that must already be class B.
double above(double x) { return std::nextafter(x, kInf); }

TEST(MotorClass, BandEdges) {
  // clang-format off
  struct Case { double It; const char* want; };
  const Case cases[] = {
      {0.3125, "1/8A"},        {above(0.3125), "1/4A"}, {0.625, "1/4A"},
      {above(0.625), "1/2A"},  {1.25, "1/2A"},          {above(1.25), "A   "},
      {2.5, "A   "},           {above(2.5), "B   "},    {1e-300, "1/8A"},
      {45.0, "F   "},          {10240, "M   "},          {20480, "N   "},
      {above(20480), "O   "},  {40960, "O   "},         {above(40960), "P   "},
      {5242880, "V   "},       {83886080, "Z   "},      {above(83886080), "-   "},
      {0, "-   "},             {-0.0, "-   "},          {-1, "-   "},
      {kNaN, "-   "},          {kInf, "-   "},          {-kInf, "-   "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.It);
    EXPECT_EQ(c.want, motor_class(c.It));
  }
}

// Every letter from A to Z in turn, each band twice as wide as the one before.
TEST(MotorClass, LettersDoubleFromAToZ) {
  double upper = 2.5;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    SCOPED_TRACE(letter);
    EXPECT_EQ(std::string(1, letter) + "   ", motor_class(upper));
    // A point inside the band: for B, 3.75 lies in (2.5, 5].
    EXPECT_EQ(std::string(1, letter) + "   ", motor_class(0.75 * upper));
    upper *= 2;
  }
}

TEST(DesignationNumber, HalvesAwayFromZero) {
  // clang-format off
  struct Case { double Fmed; std::optional<int32_t> want; };
  // The range limit applies to the rounded value: 2147483647.4 rounds to the largest int32_t and
  // fits, while 2147483647.5 rounds to 2147483648 and gives no number.
  const Case cases[] = {
      {29.5, 30},
      {29.4, 29},
      {-2.5, -3},
      {-2.4, -2},
      {0.5, 1},
      {-0.5, -1},
      {0.0, 0},
      {30.1, 30},
      {2147483647.0, 2147483647},
      {2147483647.4, 2147483647},
      {2147483647.5, std::nullopt},
      {-2147483648.0, std::numeric_limits<int32_t>::min()},
      {-2147483648.5, std::nullopt},
      {1e300, std::nullopt},
      {kNaN, std::nullopt},
      {kInf, std::nullopt},
      {-kInf, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fmed);
    EXPECT_EQ(c.want, designation_number(c.Fmed));
  }
}

// The expected text is split after \xE7 because a hex escape takes every hex digit that follows
// and would swallow the "a".
TEST(ClassifyMotor, LogsItsMessageAndSetsTheClass) {
  korvel::Run run;
  run.imp.It = 45.0;
  Output log = Output::memory();
  classify_motor(run, log);
  // clang-format off
  EXPECT_EQ(" vai come\xE7" "ar a determina\xE7\xE3" "o da classe do motor\r\n", log.contents());
  // clang-format on
  EXPECT_EQ("F   ", run.cls.classe);
}

TEST(ClassifyMotor, NoBandGivesADash) {
  korvel::Run run;
  run.imp.It = 0;
  Output log = Output::memory();
  classify_motor(run, log);
  EXPECT_EQ("-   ", run.cls.classe);
}

}  // namespace

}  // namespace korvel
