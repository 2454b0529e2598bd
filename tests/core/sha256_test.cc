#include "core/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

// The examples of FIPS 180-4 (NIST's SHA-256 examples and the one-million-'a' message of the
// validation system), each also fed in pieces of 1, 7 and 63 bytes: pieces that end inside a
// block, on its end and across the padding.
TEST(Sha256, FipsExamplesWholeAndInPieces) {
  struct Case {
    const char* name;
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"896 bits",
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
       "mnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"a million a", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.digest, sha256_hex(c.message));
    for (std::size_t piece : {1u, 7u, 63u}) {
      SCOPED_TRACE(piece);
      Sha256 h;
      for (std::size_t k = 0; k < c.message.size(); k += piece)
        h.update(std::string_view(c.message).substr(k, piece));
      EXPECT_EQ(c.digest, hex_digits(h.finish()));
    }
  }
}

// Messages whose padding just fits the last block (55 bytes) and just does not (56 and 64
// bytes), against digests from Python's hashlib.
TEST(Sha256, PaddingAtTheBlockEdges) {
  struct Case {
    std::size_t n;
    const char* digest;
  };
  const Case cases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(c.digest, sha256_hex(std::string(c.n, 'a')));
  }
}

}  // namespace
}  // namespace korvel
