/*
 * Checks write_rows against a plain ascending loop over the same row function, byte for byte, and
 * checks that an exception thrown for one row comes out of the call.
 */
#include "core/parallel_rows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "text/layout.h"

namespace korvel {

namespace {

// Rows of varying length, so that a chunk handed out of order or twice shows.
void row(Output& out, int64_t i) {
  // The remainder takes the sign of i, so -20 gives -6, then 1 after adding 7; a negative length
  // would become a huge size_t.
  write_list(
      out, {static_cast<int32_t>(i), std::string(static_cast<std::size_t>((i % 7 + 7) % 7), 'x')});
}

std::string plain(int64_t first, int64_t last) {
  Output out = Output::memory();
  for (int64_t i = first; i <= last; ++i) row(out, i);
  return out.contents();
}

TEST(WriteRows, SameBytesAsAPlainLoop) {
  struct Case {
    int64_t first, last;
  };
  // Both ends are included, so 1..0 is empty and leaves only the two outer records.
  const Case cases[] = {{1, 0}, {5, 5}, {1, 8191}, {1, 8192}, {3, 100003}, {-20, 40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    Output out = Output::memory();
    write_list(out, {"cabecalho"});
    write_rows(out, c.first, c.last, row);
    write_list(out, {"fim"});
    EXPECT_EQ(" cabecalho\r\n" + plain(c.first, c.last) + " fim\r\n", out.contents());
  }
}

TEST(WriteRows, AFailingRowReachesTheCaller) {
  Output out = Output::memory();
  const auto failing = [](Output& rows, int64_t i) {
    if (i == 30000) throw std::runtime_error("linha 30000");
    row(rows, i);
  };
  EXPECT_THROW(write_rows(out, 1, 100000, failing), std::runtime_error);
}

}  // namespace

}  // namespace korvel
