// Where a text stops reading as the one it was formatted from: the pieces
// of the original cut as they are asked for, those of the other text as
// the scanner hands them on, compared unit by unit.
#include "fmt/pieces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* what;
  std::string original;
  std::string other;
  // -1: the two read alike; -2: at the end of the original; else the
  // offset in the original of the first piece that reads otherwise.
  long difference;
};

std::string ManyTransitions(int count, const char* last) {
  std::string text = "{ A {\n";
  for (int i = 0; i < count; ++i)
    text += "  Go" + std::to_string(i) + " A {} // " + std::to_string(i) + "\n";
  return text + last + "} }\n";
}

TEST(FirstDifference, TellsTheFirstPieceThatReadsOtherwise) {
  const std::string many = ManyTransitions(600, "");
  const Case cases[] = {
      {"blanks and line ends only", "{ A { Go A x } }", "{\n A\n {Go A x}}\n",
       -1},
      {"a line comment's blanks at its end", "{ A {} } // c  \n",
       "{ A {} } // c\n", -1},
      {"strays compared one by one", "{ A ## {} }", "{ A # # {} }", -1},
      {"a token changed", "{ A { Go A x } }", "{ A { Go A y } }", 11},
      {"a comment changed", "{ A {} /* a */ }", "{ A {} /* b */ }", 7},
      {"a stray dropped", "{ A # {} }", "{ A {} }", 4},
      {"the other text reads more", "{ A {} }", "{ A {} } x", -2},
      {"the other text reads less", "{ A {} } // end\n", "{ A {} }", 9},
      {"the other text does not scan", "{ A {} }",
       "{ A {} } /" + std::string(9000, '*'), -2},
      {"a layout's blanks", "{ A {} }", "{\n  A\n  {}\n}\n", -1},
      {"a comment kept", "{ A /* c */ }", "{\n  A /* c */\n}", -1},
      {"a name more", "{ A } B", "{ A }", 6},
      {"a comment lost", "{ A /* c */ }", "{ A }", 4},
      {"a comment moved", "{ A // c\n}", "{ A } // c\n", 4},
      {"a stray lost", "{ A @ }", "{ A }", 4},
      {"far behind the window's first pieces", many,
       ManyTransitions(600, "  Extra A {}\n"),
       static_cast<long>(many.size() - 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TokenStream original = ReadTokens(c.original, false);
    const std::optional<Difference> found =
        FirstDifference(c.original, original, c.other);
    if (c.difference == -1) {
      EXPECT_FALSE(found.has_value());
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->atEnd, c.difference == -2);
    if (c.difference >= 0) {
      EXPECT_EQ(found->piece.begin, c.difference);
    }
  }
}

TEST(PieceWindow, CountsTheLineEndsAndTouchesBeforeEachPiece) {
  const std::string text = "Version 1\n\n{ A#// c\n* }";
  const TokenStream stream = ReadTokens(text);
  PieceWindow pieces(text, stream);
  struct Expected {
    PieceKind kind;
    uint32_t linesBefore;
    bool touches;
  };
  const Expected expected[] = {
      {PieceKind::kToken, 1, false},       // Version 1, its newline in it
      {PieceKind::kToken, 2, false},       // {
      {PieceKind::kToken, 0, false},       // A
      {PieceKind::kStray, 0, true},        // #
      {PieceKind::kLineComment, 0, true},  // // c
      {PieceKind::kToken, 1, false},       // *
      {PieceKind::kToken, 0, false},       // }
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    ASSERT_TRUE(pieces.Has(i));
    EXPECT_EQ(pieces[i].kind, expected[i].kind) << i;
    EXPECT_EQ(pieces[i].linesBefore, expected[i].linesBefore) << i;
    EXPECT_EQ(pieces[i].touchesBefore, expected[i].touches) << i;
  }
  EXPECT_FALSE(pieces.Has(std::size(expected)));
  ASSERT_EQ(stream.status, 0);
  EXPECT_EQ(pieces[2].role, SyntaxRole::kHead);
  EXPECT_EQ(pieces[5].role, SyntaxRole::kLoneStar);
}

}  // namespace
