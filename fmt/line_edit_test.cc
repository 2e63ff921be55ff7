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
// equal lines, and (unless told otherwise) keep as many as can be kept.
void ExpectEditOf(const Lines& a, const Lines& b,
                  const std::vector<LineEdit>& edits, bool shortest = true) {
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
  if (shortest) {
    EXPECT_EQ(kept, CommonLines(a, b)) << "not the shortest edit";
  }
}

// Every text of up to `longest` lines over {x, y}.
std::vector<Lines> ShortTexts(int longest) {
  std::vector<Lines> texts;
  for (int length = 0; length <= longest; ++length)
    for (int bits = 0; bits < (1 << length); ++bits) {
      Lines text;
      for (int i = 0; i < length; ++i)
        text.push_back((bits >> i & 1) ? "x\n" : "y\n");
      texts.push_back(text);
    }
  return texts;
}

Lines Joined(std::initializer_list<Lines> parts) {
  Lines joined;
  for (const Lines& part : parts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Every text of up to five lines over {x, y}, against every other one.
TEST(ShortestEdit, TurnsEveryShortTextIntoEveryOtherByTheShortestEdit) {
  const std::vector<Lines> texts = ShortTexts(5);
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

// A text over {x, y} spelt over {x, y} again, each line twice, so that no
// line of it stands once in a text.
Lines Twice(const Lines& text, std::string_view x, std::string_view y) {
  Lines twice;
  for (std::string_view line : text)
    twice.insert(twice.end(), 2, line == "x\n" ? x : y);
  return twice;
}

// Stretches of short texts, each over lines of its own, between lines that
// stand once in each text: in the same order, the shortest edit (as a new
// layout changes lines here and there); with those lines in another order,
// or a stretch past the limit (replaced whole), still an edit.
TEST(AnchoredEdit, TheShortestEditAroundTheLinesBothTextsHaveOnce) {
  const std::vector<Lines> texts = ShortTexts(3);
  const Lines one = {"1\n"}, two = {"2\n"}, three = {"3\n"};
  for (const Lines& s : texts)
    for (const Lines& t : texts) {
      SCOPED_TRACE(testing::PrintToString(s) + " -> " +
                   testing::PrintToString(t));
      const Lines a = Joined({Twice(s, "x\n", "y\n"), one,
                              Twice(t, "p\n", "q\n"), two,
                              Twice(s, "r\n", "s\n"), three}),
                  b = Joined({Twice(t, "x\n", "y\n"), one,
                              Twice(s, "p\n", "q\n"), two,
                              Twice(t, "r\n", "s\n"), three}),
                  swapped = Joined({t, two, s, one, three});
      ExpectEditOf(a, b, AnchoredEdit(a, b, 100));
      ExpectEditOf(a, swapped, AnchoredEdit(a, swapped, 100), false);
      ExpectEditOf(a, b, AnchoredEdit(a, b, 2), false);
    }
}

}  // namespace
