// The line edit is a real edit (it turns one text into the other) and the
// shortest one: checked against the longest common subsequence on every
// pair of short texts over a small alphabet of lines.
#include "fmt/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

TEST(SplitLines, KeepsEachLineEndAndALastLineWithout) {
  struct Case {
    std::string_view text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {"\n"}},
      {"a", {"a"}},
      {"a\nb", {"a\n", "b"}},
      {"a\n\nb\n", {"a\n", "\n", "b\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// The longest common subsequence of a and b, by the table.
int CommonLines(const Lines& a, const Lines& b) {
  std::vector<std::vector<int>> t(a.size() + 1,
                                  std::vector<int>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      t[i][j] = a[i] == b[j] ? t[i + 1][j + 1] + 1
                             : std::max(t[i + 1][j], t[i][j + 1]);
  return t[0][0];
}

// Fails unless edits walk both texts in order, line by line, keeping only
// equal lines.
void ExpectEditOf(const Lines& a, const Lines& b,
                  const std::vector<LineEdit>& edits) {
  int x = 0, y = 0, kept = 0;
  for (const LineEdit& e : edits) {
    ASSERT_EQ(e.before, x);
    ASSERT_EQ(e.after, y);
    if (e.kind == ' ') {
      ASSERT_EQ(a[x], b[y]);
      ++x, ++y, ++kept;
    } else if (e.kind == '-') {
      ++x;
    } else {
      ASSERT_EQ(e.kind, '+');
      ++y;
    }
  }
  EXPECT_EQ(x, static_cast<int>(a.size()));
  EXPECT_EQ(y, static_cast<int>(b.size()));
  EXPECT_EQ(kept, CommonLines(a, b)) << "not the shortest edit";
}

// Every text of up to five lines over {x, y}, against every other one.
TEST(ShortestEdit, TurnsEveryShortTextIntoEveryOtherByTheShortestEdit) {
  std::vector<Lines> texts;
  for (int length = 0; length <= 5; ++length)
    for (int bits = 0; bits < (1 << length); ++bits) {
      Lines text;
      for (int i = 0; i < length; ++i)
        text.push_back((bits >> i & 1) ? "x\n" : "y\n");
      texts.push_back(text);
    }
  for (const Lines& a : texts)
    for (const Lines& b : texts) {
      SCOPED_TRACE(testing::PrintToString(a) + " -> " +
                   testing::PrintToString(b));
      ExpectEditOf(a, b, ShortestEdit(a, b));
    }
}

TEST(ShortestEdit, ComparesWholeLinesWithTheirEnds) {
  const Lines a = {"a\n", "b"}, b = {"a\n", "b\n"};
  const std::vector<LineEdit> edits = ShortestEdit(a, b);
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].kind, ' ');
  EXPECT_EQ(edits[1].kind, '-');
  EXPECT_EQ(edits[2].kind, '+');
}

}  // namespace
