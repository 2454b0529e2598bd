// An argument quoted for the command line of a Windows program comes back whole when the C
// runtime splits that line: the splitting rules are written out below from Microsoft's
// description of them (backslashes are literal except before a quote; 2n of them and a quote
// give n and open or close the quotes, 2n + 1 and a quote give n and a literal quote).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plots/run_command.h"

namespace korvel {

namespace {

std::vector<std::string> split_as_the_runtime_does(const std::string& line) {
  std::vector<std::string> args;
  std::string arg;
  bool in_quotes = false, in_arg = false;
  for (std::size_t k = 0; k < line.size();) {
    const char c = line[k];
    if (c == '\\') {
      std::size_t n = 0;
      while (k < line.size() && line[k] == '\\') ++n, ++k;
      if (k < line.size() && line[k] == '"') {
        arg.append(n / 2, '\\');
        if (n % 2 == 1) {
          arg += '"';
          ++k;
        }
      } else {
        arg.append(n, '\\');
      }
      in_arg = true;
    } else if (c == '"') {
      in_quotes = !in_quotes;
      in_arg = true;
      ++k;
    } else if ((c == ' ' || c == '\t') && !in_quotes) {
      if (in_arg) args.push_back(arg);
      arg.clear();
      in_arg = false;
      ++k;
    } else {
      arg += c;
      in_arg = true;
      ++k;
    }
  }
  if (in_arg) args.push_back(arg);
  return args;
}

TEST(QuotedArgument, ComesBackWholeFromTheCommandLine) {
  struct Case {
    std::string arg;
    std::string quoted;  // worked out by hand from the rules above
  };
  const Case cases[] = {
      {"gnuplot", "\"gnuplot\""},
      {"C:\\Program Files\\gnuplot\\bin\\gnuplot.exe",
       "\"C:\\Program Files\\gnuplot\\bin\\gnuplot.exe\""},
      {"C:\\ensaios\\", "\"C:\\ensaios\\\\\""},  // a final backslash must not escape the quote
      {"a\"b", "\"a\\\"b\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"", "\"\""},
      {"2:348:C:\\a b\\c", "\"2:348:C:\\a b\\c\""},
      {"\t-x  y\\\\", "\"\t-x  y\\\\\\\\\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    EXPECT_EQ(c.quoted, quoted_argument(c.arg));
    EXPECT_EQ(std::vector<std::string>{c.arg}, split_as_the_runtime_does(quoted_argument(c.arg)));
  }
  const std::string line = quoted_argument("C:\\x y\\") + " " + quoted_argument("--pasta") + " " +
                           quoted_argument("a\"\\\"b");
  EXPECT_EQ((std::vector<std::string>{"C:\\x y\\", "--pasta", "a\"\\\"b"}),
            split_as_the_runtime_does(line));
}

}  // namespace

}  // namespace korvel
