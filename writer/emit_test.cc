// The cutting of the templates at each "%s", which the compiler does for
// every EMIT: here at run time, on the templates' edge cases.
#include "writer/emit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Templates, CountsTheFields) {
  const struct {
    std::string templ;
    size_t fields;
  } cases[] = {
      {"", 0},        {"plain text", 0}, {"%s", 1},
      {"a%sb%sc", 2}, {"%s%s%s", 3},     {"100% sure", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountFields(c.templ), c.fields) << c.templ;
}

TEST(Templates, CutsThemIntoTheirLiteralPieces) {
  const std::string two = "class %sState : public %s {";
  const auto pieces = SplitTemplate<2>(two);
  EXPECT_EQ(pieces.piece[0], "class ");
  EXPECT_EQ(pieces.piece[1], "State : public ");
  EXPECT_EQ(pieces.piece[2], " {");
  const std::string adjacent = "%s%s";
  const auto edges = SplitTemplate<2>(adjacent);
  EXPECT_EQ(edges.piece[0], "");
  EXPECT_EQ(edges.piece[1], "");
  EXPECT_EQ(edges.piece[2], "");
  const std::string none = "}\n";
  EXPECT_EQ(SplitTemplate<0>(none).piece[0], "}\n");
}

}  // namespace
