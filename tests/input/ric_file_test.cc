/*
 * Checks that a motor file's text becomes the right MotorDesign, that a faulty text is refused
 * with an exact message, and that a fitted design survives being written and read again. Most
 * texts come from block_file, which lays out one motor for a chosen format version, and the tests
 * then alter single pieces of it. The writing tests give fitted_ric_text both the original text
 * and the changed design, then pass its output back to motor_design_from_text. Tests that parse
 * are skipped when motor_files_readable() is false; the number formatting test runs in either
 * case.
 */
#include "input/ric_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "design/design_motors.h"

namespace korvel {
namespace {

// The 152 mm motor's file in block style as the tool writes each version: 0.3 keeps one law
// beside the density, 0.4 adds igniterPressure, 0.5 drops it, 0.6 adds the separation settings.
std::string block_file(int minor) {
  std::string config =
      "  config:\n    ambPressure: 101325.0\n    burnoutThrustThres: 0.1\n"
      "    burnoutWebThres: 0.000254\n    mapDim: 750\n    maxMassFlux: 1406.47\n"
      "    maxPressure: 10342500.0\n    minPortThroat: 2.0\n    timestep: 0.03\n";
  if (minor == 4) config += "    igniterPressure: 1034250.0\n";
  if (minor >= 6) config += "    sepPressureRatio: 0.4\n    flowSeparationWarnPercent: 0.05\n";
  std::string propellant = "  propellant:\n    density: 1650.0\n    name: MIT - Ocean Water\n";
  // Version 0.3 has a single burning law whose keys stand directly under propellant, with no
  // pressure range. The later versions put the same law in a list of tabs, each with its own
  // minPressure and maxPressure.
  if (minor == 3) {
    propellant += "    a: 1.467e-05\n    k: 1.25\n    m: 23.67\n    n: 0.382\n    t: 3500.0\n";
  } else {
    propellant +=
        "    tabs:\n    - a: 1.467e-05\n      k: 1.25\n      m: 23.67\n      maxPressure: "
        "6895000.0\n      minPressure: 0.0\n      n: 0.382\n      t: 3500.0\n";
  }
  // The second grain has neither coreDiameter nor inhibitedEnds, so an End Burner has to be
  // readable without them.
  return "data:\n" + config +
         "  grains:\n  - properties:\n      coreDiameter: 0.0437\n      diameter: 0.1274\n"
         "      inhibitedEnds: Top\n      length: 0.2096\n    type: BATES\n"
         "  - properties:\n      diameter: 0.1274\n      length: 0.1\n    type: End Burner\n"
         "  nozzle:\n    convAngle: 65.0\n    divAngle: 15.0\n    efficiency: 0.9\n"
         "    exit: 0.1016\n    throat: 0.0292\n    throatLength: 0.0127\n" +
         propellant + "type: !!python/object/apply:uilib.fileIO.fileTypes\n- 3\n" +
         "version: !!python/tuple\n- 0\n- " + std::to_string(minor) + "\n- 0\n";
}

TEST(RicFile, ReadsEveryVersionFromThreeToSixAsTheToolMigratesIt) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  // One set of expectations serves the four versions, so a migration may not alter a value; only
  // the upper pressure of the tab differs. The doubles are compared exactly, which leaves no room
  // for a unit conversion that rounds.
  for (int minor = 3; minor <= 6; ++minor) {
    SCOPED_TRACE(minor);
    const MotorDesign d = motor_design_from_text(block_file(minor), "m.ric");
    EXPECT_EQ(d.version, "0." + std::to_string(minor) + ".0");
    ASSERT_EQ(d.grains.size(), 2u);
    EXPECT_EQ(d.grains[0].shape, GrainShape::bates);
    EXPECT_EQ(d.grains[0].inhibited, InhibitedEnds::top);
    EXPECT_EQ(d.grains[0].core, 0.0437);
    EXPECT_EQ(d.grains[0].diameter, 0.1274);
    EXPECT_EQ(d.grains[0].length, 0.2096);
    EXPECT_EQ(d.grains[1].shape, GrainShape::end_burner);
    EXPECT_EQ(d.nozzle.throat, 0.0292);
    EXPECT_EQ(d.nozzle.exit, 0.1016);
    EXPECT_EQ(d.nozzle.efficiency, 0.9);
    EXPECT_EQ(d.nozzle.div_angle, 15.0);
    EXPECT_EQ(d.nozzle.conv_angle, 65.0);
    EXPECT_EQ(d.nozzle.throat_length, 0.0127);
    EXPECT_EQ(d.nozzle.erosion, 0.0);  // absent: the tool's default
    EXPECT_EQ(d.nozzle.slag, 0.0);
    EXPECT_EQ(d.propellant.density, 1650.0);
    EXPECT_EQ(d.propellant.name, "MIT - Ocean Water");
    ASSERT_EQ(d.propellant.tabs.size(), 1u);
    const PropellantTab& t = d.propellant.tabs[0];
    EXPECT_EQ(t.a, 1.467e-05);
    EXPECT_EQ(t.n, 0.382);
    EXPECT_EQ(t.k, 1.25);
    EXPECT_EQ(t.T, 3500.0);
    EXPECT_EQ(t.M, 23.67);
    EXPECT_EQ(t.p_min, 0.0);
    // The range given to a 0.3 law is not copied from config.maxPressure, which is 10342500 in
    // this text against the 10342000 expected here.
    EXPECT_EQ(t.p_max, minor == 3 ? 1.0342e7 : 6895000.0);  // 0.3's one law: 0 to 10.342 MPa
    EXPECT_EQ(d.config.ambient, 101325.0);
    EXPECT_EQ(d.config.timestep, 0.03);
    EXPECT_EQ(d.config.burnout_web, 0.000254);
    EXPECT_EQ(d.config.burnout_thrust, 0.1);
  }
}

TEST(RicFile, ReadsTheFlowStyleAndPythonTagsTheToolWrites) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  for (const test::StoredMotor& m : test::stored_bates_motors()) {
    SCOPED_TRACE(m.name);
    const MotorDesign d = motor_design_from_text(m.ric, "m.ric");
    EXPECT_EQ(d.version, "0.4.0");
    EXPECT_FALSE(d.grains.empty());
    EXPECT_EQ(d.grains[0].line, 6);  // the line of the first grain's "- properties"
  }
  // Index 2 must remain the stored motor with five tabs; reordering stored_bates_motors breaks the
  // checks below.
  const MotorDesign tabs = motor_design_from_text(test::stored_bates_motors()[2].ric, "m.ric");
  ASSERT_EQ(tabs.propellant.tabs.size(), 5u);
  // A negative exponent is valid input: the accepted range named in the refusal test runs from -5
  // to 0.95.
  EXPECT_EQ(tabs.propellant.tabs[1].n, -0.313);
  EXPECT_EQ(tabs.propellant.tabs[4].p_max, 10673460.0);
}

TEST(RicFile, ReadsRodAndTubeGrains) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  const MotorDesign d = motor_design_from_text(test::rod_and_tube_motor().ric, "m.ric");
  ASSERT_EQ(d.grains.size(), 1u);
  EXPECT_EQ(d.grains[0].shape, GrainShape::rod_and_tube);
  EXPECT_EQ(d.grains[0].rod, 0.07683515367030735);
  EXPECT_EQ(d.grains[0].support, 0.0);  // absent before the tool had it
  EXPECT_EQ(d.grains[0].inhibited, InhibitedEnds::both);
}

// Changes the first occurrence only, so the searched piece has to be unique or come first. If it
// is not found, the test is marked as failed and the text comes back unchanged, so a case cannot
// quietly test the intact file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(RicFile, RefusesABrokenOrHostileFileWithOneLineNamingTheKeyAndTheLine) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  // Minor 5 is the version to which block_file adds no extra config key, and the line numbers in
  // the messages below are counted in it.
  const std::string good = block_file(5);
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // The messages are compared whole, path of the key included, so any rewording has to be repeated
  // here. A wrong value is reported at its own line, such as 30 for the density. The case without
  // grains renames the old list to old_grains, which keeps the rest of the text valid YAML. The
  // 100000 nested brackets must end in an ordinary fault and not exhaust the stack. The null byte
  // case passes the length 7 because a plain C string would end at that byte.
  const Case cases[] = {
      // A missing key: the line where its map begins.
      {"throat missing", replaced(good, "    throat: 0.0292\n", ""),
       "ERRO: m.ric, linha 23: chave data.nozzle.throat: falta no arquivo"},
      {"unknown grain", replaced(good, "type: End Burner", "type: Finocyl"),
       "ERRO: m.ric, linha 21: chave data.grains[1].type: o grao \"Finocyl\" nao e lido; os "
       "tipos lidos sao BATES, End Burner, Rod and Tube"},
      {"future version", replaced(good, "- 5\n- 0\n", "- 7\n- 0\n"),
       "ERRO: m.ric, linha 42: chave version: versao 0.7.0 do formato: o korvel le as versoes "
       "0.3 a 0.6"},
      {"older version", replaced(good, "- 5\n- 0\n", "- 2\n- 0\n"),
       "ERRO: m.ric, linha 42: chave version: versao 0.2.0 do formato: o korvel le as versoes "
       "0.3 a 0.6"},
      {"preferences file", replaced(good, "- 3\nversion", "- 1\nversion"),
       "ERRO: m.ric, linha 41: chave type: nao e um arquivo de motor (o tipo de um motor e 3)"},
      {"text for a number", replaced(good, "density: 1650.0", "density: muito"),
       "ERRO: m.ric, linha 30: chave data.propellant.density: valor \"muito\" nao e um numero "
       "finito"},
      {"not finite", replaced(good, "a: 1.467e-05", "a: .nan"),
       "ERRO: m.ric, linha 33: chave data.propellant.tabs[0].a: valor \".nan\" nao e um "
       "numero finito"},
      {"exponent of one", replaced(good, "n: 0.382", "n: 1.0"),
       "ERRO: m.ric, linha 38: chave data.propellant.tabs[0].n: 1 deveria estar entre -5 e "
       "0.95"},
      {"core wider than grain", replaced(good, "coreDiameter: 0.0437", "coreDiameter: 0.2"),
       "ERRO: m.ric, linha 13: chave data.grains[0].properties.coreDiameter: o nucleo deveria "
       "ser menor que o diametro do grao"},
      {"unknown ends", replaced(good, "inhibitedEnds: Top", "inhibitedEnds: Sides"),
       "ERRO: m.ric, linha 15: chave data.grains[0].properties.inhibitedEnds: \"Sides\" nao e "
       "um valor conhecido (Neither, Top, Bottom, Both)"},
      {"no grains", replaced(good, "  grains:\n", "  grains: []\n  old_grains:\n"),
       "ERRO: m.ric, linha 11: chave data.grains: deveria ser a lista dos graos"},
      {"step of zero", replaced(good, "timestep: 0.03", "timestep: 0"),
       "ERRO: m.ric, linha 10: chave data.config.timestep: 0 deveria estar entre 1e-05 e 1"},
      {"not YAML", "data: {config: [1, 2\n", "ERRO: m.ric, linha 2: o texto nao e YAML legivel"},
      {"a list", "- 1\n- 2\n",
       "ERRO: m.ric, linha 1: chave data: o arquivo deveria ser um mapa com data, type e "
       "version"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
       "ERRO: m.ric, linha 1: o texto nao e YAML legivel"},
      {"null byte", std::string("data:\0\n", 7),
       "ERRO: m.ric: o arquivo tem bytes nulos: nao e YAML"},
      {"grain not a map",
       replaced(good,
                "  - properties:\n      diameter: 0.1274\n      length: "
                "0.1\n    type: End Burner\n",
                "  - 12\n"),
       "ERRO: m.ric, linha 18: chave data.grains[1]: deveria ser um mapa de chaves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      motor_design_from_text(c.text, "m.ric");
      // Reached only if the text was accepted; without it, a case that throws nothing would pass.
      ADD_FAILURE() << "read";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// Keys the reader does not use are kept as they stand: one holding a map stays one line (in flow
// style, though the file wrote it as a block), and a key that is no plain word is quoted, so
// the fitted file reads back with every setting of the original.
TEST(RicFile, TheFittedDesignKeepsKeysItDoesNotRead) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  std::string original = block_file(5);
  const std::string at = "    timestep: 0.03\n";
  // The new keys have the same indentation as timestep, which makes them members of the config
  // map. The key 'a: b' contains a colon and a blank, so written without quotes it would no longer
  // be read as that one key.
  original.replace(original.find(at), at.size(),
                   at + "    extra map: \n      x: 1\n      y: 2\n    'a: b': 3\n");
  MotorDesign d = motor_design_from_text(original, "m.ric");
  // The design's T kept beside the fit is held to the range a tab's own t has (0.5 K reads as
  // a tab's t, so it must read back as the design's).
  d.fitted = {0.93, {0.5}, 0.9};
  const std::string text = fitted_ric_text(original, "m.ric", d);
  EXPECT_NE(std::string::npos, text.find("    extra map: {x: 1, y: 2}\n")) << text;
  EXPECT_NE(std::string::npos, text.find("    'a: b': 3\n")) << text;
  // Reading the output again shows that the kept keys leave the text valid and the settings beside
  // them intact.
  const MotorDesign back = motor_design_from_text(text, "ajustado.ric");
  EXPECT_EQ(back.config.timestep, 0.03);
  EXPECT_EQ(back.config.ambient, d.config.ambient);
  EXPECT_EQ(back.fitted.eta_cstar, 0.93);
  EXPECT_EQ(back.fitted.T_design, std::vector<double>{0.5});
}

// A fitted design written out and read back: the fitted tabs and efficiency, the kept keys, the
// original's grains and settings; a 0.3 file becomes 0.4 (tabs and its igniter pressure).
TEST(RicFile, WritesTheFittedDesignAsTheToolOpensIt) {
  if (!motor_files_readable()) GTEST_SKIP() << "built without yaml-cpp";
  for (int minor : {3, 5, 6}) {
    SCOPED_TRACE(minor);
    const std::string original = block_file(minor);
    MotorDesign fitted = motor_design_from_text(original, "m.ric");
    fitted.propellant.tabs[0].a = 1.25e-5;
    fitted.propellant.tabs[0].n = 0.4;
    // The characteristic velocity goes with the square root of the temperature, so an efficiency
    // of 0.93 on it scales T by 0.93 squared: 3500 becomes about 3027.15.
    fitted.propellant.tabs[0].T = 3500 * 0.93 * 0.93;
    fitted.nozzle.efficiency = 0.85;
    // The tabs and the nozzle now hold fitted values, so the design's own temperature, 3500, and
    // efficiency, 0.9, travel separately in this member. Both must come back from the file, or the
    // starting point of the fit would be lost.
    fitted.fitted = {0.93, {3500}, 0.9};
    const std::string text = fitted_ric_text(original, "m.ric", fitted);
    const MotorDesign back = motor_design_from_text(text, "ajustado.ric");
    EXPECT_EQ(back.version, minor == 3 ? "0.4.0" : "0." + std::to_string(minor) + ".0");
    ASSERT_EQ(back.propellant.tabs.size(), 1u);
    EXPECT_EQ(back.propellant.tabs[0].a, 1.25e-5);
    EXPECT_EQ(back.propellant.tabs[0].n, 0.4);
    // Exact equality on a product that is not a round number requires the writer to print enough
    // digits to restore the same double.
    EXPECT_EQ(back.propellant.tabs[0].T, 3500 * 0.93 * 0.93);
    EXPECT_EQ(back.propellant.tabs[0].p_max, minor == 3 ? 1.0342e7 : 6895000.0);
    EXPECT_EQ(back.nozzle.efficiency, 0.85);
    EXPECT_EQ(back.nozzle.throat_length, 0.0127);
    EXPECT_EQ(back.fitted.eta_cstar, 0.93);
    EXPECT_EQ(back.fitted.T_design, std::vector<double>{3500});
    EXPECT_EQ(back.fitted.efficiency_design, 0.9);
    EXPECT_EQ(back.propellant.name, "MIT - Ocean Water");
    EXPECT_EQ(back.grains.size(), 2u);
    EXPECT_EQ(back.grains[0].inhibited, InhibitedEnds::top);
    EXPECT_EQ(back.config.timestep, 0.03);
    // Reading back would not notice a change of layout, so these checks fix the text itself: the
    // indentation, the name in quotes and the type list in flow style, though the original has the
    // name bare and the list as a block.
    EXPECT_NE(std::string::npos, text.find("    - a: 1.25e-05\n"));
    EXPECT_NE(std::string::npos, text.find("      n: 0.4\n"));
    EXPECT_NE(std::string::npos, text.find("    name: 'MIT - Ocean Water'\n"));
    EXPECT_NE(std::string::npos,
              text.find("type: !!python/object/apply:uilib.fileIO.fileTypes [3]\n"));
    // Of the versions tried, only the file raised from 0.3 may contain the igniter pressure; those
    // of 0.5 and 0.6 must stay without it.
    EXPECT_EQ(minor == 3 || minor == 4, text.find("    igniterPressure: ") != std::string::npos);
  }
}

TEST(RicFile, NumbersReadAsYamlFloats) {
  // The tool's Python YAML reader takes a number with an exponent as a float only if it has a
  // decimal point, so a bare 1e-05 would arrive as text. For 3500 the added ".0" keeps it a float
  // instead of an integer.
  EXPECT_EQ("1.0e-05", ric_number(1e-05));
  EXPECT_EQ("3500.0", ric_number(3500));
  EXPECT_EQ("0.93", ric_number(0.93));
  EXPECT_EQ("1.467e-05", ric_number(1.467e-05));
}

}  // namespace
}  // namespace korvel
