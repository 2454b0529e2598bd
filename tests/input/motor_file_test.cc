#include "input/motor_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/errors.h"
#include "support/case_folder.h"

namespace korvel {

namespace {

korvel::Run read_motor(const CaseFolder& folder, const std::string& text) {
  folder.write("entrada/korvel_motor.txt", text);
  const InFolder inside(folder);
  korvel::Run run;
  run.in.M = 0.86;
  read_motor_file(run);
  return run;
}

const char kFive[] = "54 d\n236 c\n1.232 m\nP r\nEquipe f\n";

}  // namespace

// The five lines alone give what they always gave, and nothing of the later lines.
TEST(MotorFile, FiveLinesLeaveTheLaterFieldsUnknown) {
  const CaseFolder folder;
  const korvel::Run run = read_motor(folder, kFive);
  EXPECT_TRUE(run.motor.given);
  EXPECT_EQ(54, run.motor.diameter);
  EXPECT_EQ(236, run.motor.length);
  EXPECT_EQ(1.232, run.motor.loaded_mass);
  EXPECT_EQ("P", run.motor.delays);
  EXPECT_EQ("Equipe", run.motor.maker);
  EXPECT_EQ("", run.motor.operador);
  EXPECT_EQ("", run.motor.tipo_motor);
  EXPECT_TRUE(std::isnan(run.motor.altitude));
  EXPECT_TRUE(std::isnan(run.motor.pressao_local));
}

// Every later line, and "*" for a field not known; the pressure is given in kPa.
TEST(MotorFile, TheLaterLinesGiveWhatATestCannotMeasure) {
  const CaseFolder folder;
  const korvel::Run run = read_motor(
      folder, std::string(kFive) +
                  "'Jo\xE3o da Silva' operador\n*  estojo\nKNSB\n2026-05-14\n14:05:00\n850\n"
                  "*\n0.41\n90.1\nreloadable\n");
  EXPECT_EQ("Jo\xE3o da Silva", run.motor.operador);
  EXPECT_EQ("", run.motor.estojo);
  EXPECT_EQ("KNSB", run.motor.tipo_propelente);
  EXPECT_EQ("2026-05-14", run.motor.data_ensaio);
  EXPECT_EQ("14:05:00", run.motor.hora_ensaio);
  EXPECT_EQ(850, run.motor.altitude);
  EXPECT_TRUE(std::isnan(run.motor.temperatura));
  EXPECT_EQ(0.41, run.motor.massa_final);
  EXPECT_EQ(90.1 * 1000, run.motor.pressao_local);
  EXPECT_EQ("reloadable", run.motor.tipo_motor);
}

// "*" in the first five keeps the default, and the file then does not give the motor.
TEST(MotorFile, AStarKeepsTheDefaultOfTheFirstFive) {
  const CaseFolder folder;
  const korvel::Run run = read_motor(folder, "*\n*\n*\n*\n*\n*\n*\n*\n*\n*\n1000\n");
  EXPECT_FALSE(run.motor.given);
  EXPECT_EQ(0, run.motor.diameter);
  EXPECT_EQ(0.86, run.motor.loaded_mass);
  EXPECT_EQ("P", run.motor.delays);
  EXPECT_EQ("korvel", run.motor.maker);
  EXPECT_EQ(1000, run.motor.altitude);
}

// A faulty later line stops the run with the file and its line.
TEST(MotorFile, AFaultyLaterLineNamesItsLine) {
  struct Case {
    std::string text;
    long line;
  };
  const std::string six = std::string(kFive) + "* \n* \n* \n* \n* \n";
  for (const Case& c :
       {Case{six + "alto\n", 11}, Case{six + "* \n* \n* \n0\n", 14},
        Case{six + "* \n* \n* \n-5\n", 14}, Case{six + "* \n* \n* \n* \ndisposable\n", 15},
        Case{std::string(kFive) + "* \n* \n'KN SB'\n", 8}}) {
    SCOPED_TRACE(c.text);
    const CaseFolder folder;
    try {
      read_motor(folder, c.text);
      ADD_FAILURE() << "no fault";
    } catch (const FileError& e) {
      EXPECT_EQ(c.line, e.line);
    }
  }
}

}  // namespace korvel

namespace korvel {

// What the import writes reads back as it was; "*" where a field is not given.
TEST(MotorFile, TheWrittenFileReadsBack) {
  MotorFile m;
  m.diameter = 54;
  m.length = m.loaded_mass = NAN;
  m.delays = "6-10";
  m.maker = "";
  m.operador = "Ana 'Bia' Souza";
  m.data_ensaio = "2026-05-14";
  m.altitude = 850.5;
  m.pressao_local = 91234.5;
  m.tipo_motor = "hybrid";
  const CaseFolder folder;
  const korvel::Run run = read_motor(folder, motor_file_text(m));
  EXPECT_FALSE(run.motor.given);  // length, loaded mass and maker not given
  EXPECT_EQ(54, run.motor.diameter);
  EXPECT_EQ(0, run.motor.length);
  EXPECT_EQ(0.86, run.motor.loaded_mass);
  EXPECT_FALSE(run.motor.loaded_mass_given);
  EXPECT_EQ("6-10", run.motor.delays);
  EXPECT_EQ("korvel", run.motor.maker);
  EXPECT_EQ("Ana 'Bia' Souza", run.motor.operador);
  EXPECT_EQ("", run.motor.estojo);
  EXPECT_EQ("2026-05-14", run.motor.data_ensaio);
  EXPECT_EQ(850.5, run.motor.altitude);
  EXPECT_TRUE(std::isnan(run.motor.temperatura));
  EXPECT_EQ(91234.5, run.motor.pressao_local);
  EXPECT_EQ("hybrid", run.motor.tipo_motor);
}

}  // namespace korvel
