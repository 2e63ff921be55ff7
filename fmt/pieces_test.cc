// Where two texts stop reading alike: the tokens, the stray characters and
// the comments between them in order, whatever blanks stand between them.
#include "fmt/pieces.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reader/token_stream.h"

namespace {

std::optional<size_t> Difference(const std::string& a, const std::string& b) {
  const std::vector<Piece> pa = SplitPieces(a, ReadTokens(a, false));
  const std::vector<Piece> pb = SplitPieces(b, ReadTokens(b, false));
  return FirstDifference(a, pa, b, pb);
}

TEST(FirstDifference, TheFirstPieceThatReadsOtherwise) {
  const struct {
    const char* a;
    const char* b;
    std::optional<size_t> at;
  } cases[] = {
      {"{ A {} }", "{\n  A\n  {}\n}\n", std::nullopt},
      {"{ A /* c */ }", "{\n  A /* c */\n}", std::nullopt},
      {"{ A }", "{ A } B", 3},             // b reads more: a's end
      {"{ A } B", "{ A }", 3},             // a reads more
      {"{ A /* c */ }", "{ A }", 2},       // a comment lost
      {"{ A // c\n}", "{ A } // c\n", 2},  // a comment moved
      {"{ A @ }", "{ A }", 2},             // a stray character lost
  };
  for (const auto& c : cases)
    EXPECT_EQ(Difference(c.a, c.b), c.at) << c.a << " | " << c.b;
}

}  // namespace
