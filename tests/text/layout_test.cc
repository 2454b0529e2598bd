#include "text/layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace korvel {

namespace {

std::string render(const char* layout, std::initializer_list<Item> values) {
  Output out = Output::memory();
  write_record(out, Layout(layout), values);
  return out.contents();
}

std::string listed(std::initializer_list<Item> values) {
  Output out = Output::memory();
  write_list(out, values);
  return out.contents();
}

TEST(WriteRecord, Shapes) {
  struct Case {
    const char* layout;
    std::initializer_list<Item> values;
    std::string want;
  };
  const std::string teste90 = "teste" + std::string(85, ' ');
  // clang-format off
  const Case cases[] = {
      {"(F12.7)", {0.5}, "   0.5000000\r\n"},
      {"(F5.3)", {-0.5}, "-.500\r\n"},
      {"(1P,E10.1)", {0.125}, "   1.2E-01\r\n"},
      {"(1P,E15.6)", {1e-100}, "   1.000000-100\r\n"},
      {"(A)", {teste90}, teste90 + "\r\n"},
      {"(A)", {trimmed(teste90)}, "teste\r\n"},
      {"(A3)", {"teste"}, "tes\r\n"},
      {"(A7)", {"teste"}, "  teste\r\n"},
      {"('<',A,'>')", {std::string_view()}, "<>\r\n"},  // an empty title: a text with no data
      {"('#',/,'#',T4,'Caso   = ',A,/,'#')", {"x"}, "#\r\n#  Caso   = x\r\n#\r\n"},
      {"('#',T4,'Caso   = ',A,/,'#')", {"x"}, "#  Caso   = x\r\n#\r\n"},
      {"(I5,3X,F12.7,1PE15.7)", {3, 0.02, 12.5},
       "    3      0.0200000  1.2500000E+01\r\n"},
      {"(A,10(1P,E13.5))", {"V", 1.0, 2.0, 3.0}, "V  1.00000E+00  2.00000E+00  3.00000E+00\r\n"},
      {"(I2,20(1PE10.2))", {100, 1.0}, "**  1.00E+00\r\n"},
      {"(//,75('-'),//,1PE15.6,A)", {1.0, " = m"},
       "\r\n\r\n" + std::string(75, '-') + "\r\n\r\n   1.000000E+00 = m\r\n"},
      {"(T2,A,T5,A,T15,A)", {"j", "It", "Dif(%)"}, " j  It        Dif(%)\r\n"},
      {"('abcdef',T3,'X')", {}, "abXdef\r\n"},             // T moves left and overwrites
      {"('it''s')", {}, "it's\r\n"},
      {"(1X,'a',3X,'b')", {}, " a   b\r\n"},
      {"(A,3X)", {"a"}, "a\r\n"},                         // blanks skipped at the end are not written
      {"(F5.1,' m',F5.1,' s')", {1.0}, "  1.0 m\r\n"},   // the record ends where the values do
      {"(T2,'F',T18,5(3X, 1PE15.6))", {2.5}, " F" + std::string(15, ' ') + "      2.500000E+00\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(c.want, render(c.layout, c.values));
  }
}

// A layout asking for more digits after the point than the fields hold is refused when read.
TEST(Layout, DigitsAfterThePointUpToWhatTheFieldsHold) {
  EXPECT_EQ(330u + 2, render("(F330.17)", {1e308}).size());
  EXPECT_EQ(" 1.0000000000000000E+00\r\n", render("(1P,E23.16)", {1.0}));
  for (const char* layout : {"(F400.18)", "(1P,E40.17)", "(F40.100000)"}) {
    SCOPED_TRACE(layout);
    EXPECT_THROW(Layout{layout}, std::invalid_argument);
  }
}

TEST(WriteRecord, SeventeenValuesMakeA252CharacterRow) {
  Output out = Output::memory();
  static const Layout row("(F12.7,50(1P,E15.6))");
  write_record(out, row,
               {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0,
                16.0, 17.0});
  ASSERT_EQ(254u, out.contents().size());
  EXPECT_EQ("   1.0000000   2.000000E+00", out.contents().substr(0, 27));
}

TEST(WriteList, Shapes) {
  EXPECT_EQ(" Numero de linhas:            5\r\n", listed({"Numero de linhas: ", 5}));
  EXPECT_EQ(" Leu os dados principais\r\n", listed({"Leu os dados principais"}));
  EXPECT_EQ("   1.00000000000000     \r\n", listed({1.0}));
  EXPECT_EQ("         123           4\r\n", listed({123, 4}));
  EXPECT_EQ("  0.500000000000000       -2.50000000000000     \r\n", listed({0.5, -2.5}));
  // Two texts in a row are joined; only the first of a record gets the blank.
  EXPECT_EQ(" ab\r\n", listed({"a", "b"}));
}

TEST(WriteList, LongRecordsAreSplit) {
  const std::string text(102, 'x');
  EXPECT_EQ(" " + std::string(79, 'x') + "\r\n " + std::string(23, 'x') + "\r\n", listed({text}));
  // Four reals fill 96 columns: the fourth starts a new record.
  EXPECT_EQ(std::string("   1.00000000000000     ") + "   1.00000000000000     " +
                "   1.00000000000000     \r\n" + "   1.00000000000000     \r\n",
            listed({1.0, 1.0, 1.0, 1.0}));
  // A text that does not fit after a number goes to a new record with its own blank.
  EXPECT_EQ("           1\r\n " + std::string(70, 'y') + "\r\n", listed({1, std::string(70, 'y')}));
}

TEST(Trimmed, LeftAdjustsAndCuts) {
  EXPECT_EQ("motor A", trimmed("  motor A   "));
  EXPECT_EQ("", trimmed("    "));
  EXPECT_EQ("", trimmed(""));
}

}  // namespace

}  // namespace korvel
