#include "core/message_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/errors.h"

namespace korvel {
namespace {

#ifdef _WIN32
// The console's encoding is its code page there, not the environment's locale.
#define SKIP_WITHOUT_LOCALES() GTEST_SKIP() << "the console's code page decides"

class Locale {
 public:
  explicit Locale(const char*) {}
};
#else
#define SKIP_WITHOUT_LOCALES() (void)0

// The console's locale for the life of the object.
class Locale {
 public:
  explicit Locale(const char* lc_all) {
    if (const char* old = std::getenv("LC_ALL")) old_ = old, had_ = true;
    ::setenv("LC_ALL", lc_all, 1);
  }
  ~Locale() {
    if (had_)
      ::setenv("LC_ALL", old_.c_str(), 1);
    else
      ::unsetenv("LC_ALL");
  }

 private:
  std::string old_;
  bool had_ = false;
};
#endif

TEST(MessageText, NamesAsTheDestinationShowsThem) {
  SKIP_WITHOUT_LOCALES();
  struct Case {
    const char* what;
    std::string text;
    std::string utf8_console, ascii_console, report;
  };
  // clang-format off
  const Case cases[] = {
      {"a UTF-8 name", "press\xC3\xA3o (bar)", "\"press\xC3\xA3o (bar)\"", "\"pressao (bar)\"", "\"press\xE3" "o (bar)\""},
      {"a Windows-1252 name", "For\xE7" "a", "\"For\xC3\xA7" "a\"", "\"Forca\"", "\"For\xE7" "a\""},
      {"micro and euro", "\xC2\xB5s \xE2\x82\xAC", "\"\xC2\xB5s \xE2\x82\xAC\"", "\"\\xC2\\xB5s \\xE2\\x82\\xAC\"", "\"\xB5s \x80\""},
      {"control bytes, NUL among them", std::string("a\0b\tc\x7F", 6), "\"a\\x00b\\x09c\\x7F\"", "\"a\\x00b\\x09c\\x7F\"", "\"a\\x00b\\x09c\\x7F\""},
      {"a byte Windows-1252 leaves undefined", "x\x81y", "\"x\\x81y\"", "\"x\\x81y\"", "\"x\\x81y\""},
      {"a CJK name the report cannot hold", "\xE5\x8A\x9B", "\"\xE5\x8A\x9B\"", "\"\\xE5\\x8A\\x9B\"", "\"\\xE5\\x8A\\x9B\""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Locale utf8("pt_BR.UTF-8");
      EXPECT_EQ(c.utf8_console, quote(c.text));
      EXPECT_EQ(c.report, quote(c.text, Shown::report));
    }
    Locale ascii("C");
    EXPECT_EQ(c.ascii_console, quote(c.text));
  }
}

// Sixty characters at most, whatever their bytes, and an ellipsis after them: a 10 MB value
// gives a line of the console, not 10 MB.
TEST(MessageText, LongTextsAreCut) {
  SKIP_WITHOUT_LOCALES();
  Locale utf8("C.UTF-8");
  EXPECT_EQ("\"" + std::string(60, '9') + "...\"", quote(std::string(10'000'000, '9')));
  std::string accents;
  for (int k = 0; k < 70; ++k) accents += "\xC3\xA7";
  std::string want;
  for (int k = 0; k < 60; ++k) want += "\xC3\xA7";
  EXPECT_EQ("\"" + want + "...\"", quote(accents));
  EXPECT_EQ("\"" + std::string(60, 'x') + "\"", quote(std::string(60, 'x')));
}

// A file's name from a Windows-1252 input file, in a message on a UTF-8 console, is UTF-8.
TEST(MessageText, AFilesNameInAnErrorIsShownAsTheConsoleShowsIt) {
  SKIP_WITHOUT_LOCALES();
  const FileError e("./entrada/caso \xE7.txt", 3, FileError::Kind::refused, "x");
  {
    Locale utf8("C.UTF-8");
    EXPECT_EQ(
        "ERRO: ./entrada/caso \xC3\xA7.txt, linha 3: x",
        std::string(FileError("./entrada/caso \xE7.txt", 3, FileError::Kind::refused, "x").what()));
  }
  Locale ascii("C");
  EXPECT_EQ(
      "ERRO: ./entrada/caso c.txt, linha 3: x",
      std::string(FileError("./entrada/caso \xE7.txt", 3, FileError::Kind::refused, "x").what()));
  EXPECT_EQ("./entrada/caso \xE7.txt", e.path);  // the name itself stays as it was
}

TEST(MessageText, NumbersHaveAtMostSixDigits) {
  struct Case {
    double x;
    const char* want;
  };
  const Case cases[] = {
      {1e308, "1e+308"},
      {-1.7976931348623157e308, "-1.79769e+308"},
      {2743.8912, "2743.89"},
      {168340, "168340"},
      {0.000123456789, "0.000123457"},
      {1.5e-9, "1.5e-09"},
      {0, "0"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {NAN, "NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.want, message_number(c.x));
  }
}

}  // namespace
}  // namespace korvel
