// The unified diff as the patch tools read it: hunk ranges, three lines of
// context, nearby changes in one hunk, a missing last newline marked.
#include "fmt/unified_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The lines "1\n" to "<count>\n", with line <changed> replaced by "x\n"
// (none when 0).
std::string Numbered(int count, int changed = 0, int changed2 = 0) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += i == changed || i == changed2 ? "x\n" : std::to_string(i) + "\n";
  return text;
}

TEST(UnifiedDiff, EqualTextsHaveNoDiff) {
  EXPECT_EQ(UnifiedDiff("a.fsm", "", ""), "");
  EXPECT_EQ(UnifiedDiff("a.fsm", Numbered(20), Numbered(20)), "");
}

TEST(UnifiedDiff, WritesEachHunkWithItsRangesAndContext) {
  struct Case {
    const char* what;
    std::string before, after, diff;
  };
  const Case cases[] = {
      {"a change with three lines of context each side", Numbered(10),
       Numbered(10, 5), "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+x\n 6\n 7\n 8\n"},
      {"a change at the first line", Numbered(5), Numbered(5, 1),
       "@@ -1,4 +1,4 @@\n-1\n+x\n 2\n 3\n 4\n"},
      {"changes six unchanged lines apart share a hunk", Numbered(12),
       Numbered(12, 2, 9),
       "@@ -1,12 +1,12 @@\n 1\n-2\n+x\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+x\n"
       " 10\n 11\n 12\n"},
      {"changes seven unchanged lines apart do not", Numbered(12),
       Numbered(12, 2, 10),
       "@@ -1,5 +1,5 @@\n 1\n-2\n+x\n 3\n 4\n 5\n"
       "@@ -7,6 +7,6 @@\n 7\n 8\n 9\n-10\n+x\n 11\n 12\n"},
      {"a range of one line has no count", "a\n", "b\n",
       "@@ -1 +1 @@\n-a\n+b\n"},
      {"an empty side names the line before it", "", "a\n",
       "@@ -0,0 +1 @@\n+a\n"},
      {"lines added after the last", "a\n", "a\nb\n",
       "@@ -1 +1,2 @@\n a\n+b\n"},
      {"a last line without its newline", "a\nb", "a\nb\n",
       "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnifiedDiff("d.fsm", c.before, c.after),
              "--- d.fsm\n+++ d.fsm\n" + c.diff)
        << c.what;
}

}  // namespace
