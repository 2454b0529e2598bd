/*
 * Feeds small texts to the checks on motor files and looks at their verdicts. plain_decimal and
 * delays_field answer yes or no for a single field, while eng_fault and rse_fault take the text of
 * a whole file and return an empty string or a message about the broken rule. The file tests
 * mostly vary a valid engine one detail at a time, so that the expected fragment of the message
 * points at that detail.
 */
#include "reports/library_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {

namespace {

// A comment line, then the seven blank-separated header fields. Followed by valid points it
// passes, so a case built on it puts its fault in the rows below the header.
const char kHeader[] = "; a comment\r\nF30 24 95 4-6 0.028 0.08 Equipe\r\n";

}  // namespace

TEST(LibraryRules, PlainDecimalsOnly) {
  for (const char* good : {"0", "12", "-1.5", "0.024", "3.", "1281.234"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(plain_decimal(good));
  }
  // The only sign taken is a leading minus, and a digit is needed: "3." passes above but "." does
  // not. Exponents, decimal commas and leading blanks are refused.
  for (const char* bad :
       {"", "-", ".", "1e3", "1.0E+308", "NaN", "Infinity", "1.2.3", "+1", "1,5", " 1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(plain_decimal(bad));
  }
}

TEST(LibraryRules, DelaysArePluggedOrWholeSecondsBetweenDashes) {
  for (const char* good : {"P", "0", "6", "6-10-14", "10-0", "007"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(delays_field(good));
  }
  // P must stand alone, and a dash needs digits on both sides. Neither order nor leading zeros
  // matter: "10-0" and "007" pass above.
  for (const char* bad :
       {"", "-", "p", "PP", "P-6", "6-P", "-6", "6-", "6--10", "6 10", "6,10", "1.5", "+6"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(delays_field(bad));
  }
}

// Each text breaks one rule, which the check names; the first passes.
TEST(LibraryRules, AnEngFileBreakingARuleIsNamed) {
  struct Case {
    std::string text;
    const char* fault;  // a part of the fault; "" for none
  };
  // Valid rows: the times rise from above 0 and the last thrust is 0.
  const std::string points = "   0.1 10\r\n   0.5 30\r\n   1.0 0\r\n";
  // Some cases are near misses: 0.100005 comes only 5e-6 s after 0.1, less than the 1e-5 s step. A
  // second engine's header after the points is taken as a data row, so its fault is about the 2
  // numbers.
  const Case cases[] = {
      {kHeader + points, ""},
      {std::string(kHeader) + points + "; after the data\r\n", ""},
      {"F30 24 95 4 0.028 0.08\r\n" + points, "7 campos"},
      {"F30 24 95 4 0.028 0.08 Equipe x\r\n" + points, "7 campos"},
      {"F30 0.5 95 4 0.028 0.08 Equipe\r\n" + points, "diametro e de pelo menos 1 mm"},
      {"F30 24 0 4 0.028 0.08 Equipe\r\n" + points, "comprimento"},
      {"F30 24 95 4 0.00005 0.08 Equipe\r\n" + points, "massa de propelente"},
      {"F30 24 95 4 0.028 0.0005 Equipe\r\n" + points, "massa total"},
      {"F30 24 95 4,6 0.028 0.08 Equipe\r\n" + points, "retardos"},
      {"F30 24 95 4 2.8E-2 0.08 Equipe\r\n" + points, "decimal simples"},
      {std::string(kHeader) + "   0 0\r\n" + points, "primeiro tempo e maior que 0"},
      {std::string(kHeader) + "   0.1 10\r\n   0.100005 20\r\n   1 0\r\n", "1e-5 s"},
      {std::string(kHeader) + "   0.1 10\r\n   0.05 20\r\n   1 0\r\n", "1e-5 s"},
      {std::string(kHeader) + "   0.1 -1\r\n   1 0\r\n", "nao e negativo"},
      {std::string(kHeader) + "   0.1 10\r\n   1 5\r\n", "ultimo ponto tem empuxo 0"},
      {std::string(kHeader) + "   0.1 10 3\r\n   1 0\r\n", "exatamente 2 numeros"},
      {std::string(kHeader) + "   0.1 1.0E+03\r\n   1 0\r\n", "decimal simples"},
      {std::string(kHeader) + points + "F31 24 95 4 0.028 0.08 Equipe\r\n", "2 numeros"},
      {"; only comments\r\n", "cabecalho"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string fault = eng_fault(c.text);
    // find("") would match at position 0 of any message, so a text that should pass is compared
    // with the empty string instead.
    if (*c.fault == '\0') {
      EXPECT_EQ("", fault);
    } else {
      EXPECT_NE(std::string::npos, fault.find(c.fault)) << fault;
    }
  }
}

TEST(LibraryRules, AnRseFileBreakingARuleIsNamed) {
  const std::string engine =
      "<engine mfg=\"E\" code=\"F30\" Type=\"single-use\" dia=\"24\" len=\"95\" initWt=\"80\" "
      "propWt=\"28\" delays=\"4\" Itot=\"20\" throatDia=\"4\" exitDia=\"9\">";
  const std::string data =
      "<data><eng-data t=\"0\" f=\"0\" m=\"28\"/><eng-data t=\"0.5\" f=\"30\" m=\"10\"/>"
      "<eng-data t=\"1\" f=\"0\" m=\"0\"/></data>";
  const auto file = [](const std::string& inside) {
    return "<?xml version=\"1.0\"?>\r\n<engine-database><engine-list>" + inside +
           "</engine-list></engine-database>\r\n";
  };
  // Replaces the first match within the engine tag. The from text must occur there: otherwise find
  // gives npos and replace throws std::out_of_range.
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string e = engine;
    e.replace(e.find(from), from.size(), to);
    return file(e + "<comments>x</comments>" + data + "</engine>");
  };
  struct Case {
    std::string text;
    const char* fault;
  };
  // Weights are in grams here, not in kilograms as in the .eng header, so propWt 0.05 is under the
  // least of 0.1. A first time of 0 is valid, unlike in the .eng rules, but the next point at
  // 0.00004 s is closer than 5e-5 s.
  const Case cases[] = {
      {file(engine + "<comments>x</comments>" + data + "</engine>"), ""},
      {"<engine-database><version/><engine-list>" + engine + data +
           "</engine></engine-list></engine-database>",
       "exatamente um filho"},
      {file(engine + data + "</engine>" + engine + data + "</engine>"), "exatamente um engine"},
      {file(engine + data + "<notes/></engine>"), "so tem data e comments"},
      {with("dia=\"24\"", "dia=\"0.5\""), "dia e de pelo menos 1"},
      {with("initWt=\"80\"", "initWt=\"0.5\""), "initWt e de pelo menos 1"},
      {with("propWt=\"28\"", "propWt=\"0.05\""), "propWt e de pelo menos 0,1"},
      {with("Type=\"single-use\"", "Type=\"disposable\""), "Type"},
      {with("Itot=\"20\"", "Itot=\"2E1\""), "decimal simples"},
      {file(engine + "<data><eng-data t=\"0\" f=\"0\" m=\"28\"/><eng-data t=\"0.00004\" f=\"3\" "
                     "m=\"1\"/></data></engine>"),
       "5e-5 s"},
      {file(engine + "<data><eng-data t=\"0\" f=\"-1\" m=\"28\"/></data></engine>"),
       "f nao e negativo"},
      {"<motors/>", "raiz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string fault = rse_fault(c.text);
    if (*c.fault == '\0') {
      EXPECT_EQ("", fault);
    } else {
      EXPECT_NE(std::string::npos, fault.find(c.fault)) << fault;
    }
  }
}

}  // namespace korvel
