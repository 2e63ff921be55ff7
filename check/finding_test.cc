// Findings come out in the order of the text, and findings at one place in
// the order they were made: the checks make them in the order of the
// model, and some places get more than one.
#include "check/finding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Order(const std::vector<Finding>& findings) {
  std::string order;
  for (const Finding& f : findings) order += f.text + " ";
  return order;
}

TEST(FindingOrder, ByPlaceThenAsMade) {
  struct Case {
    std::vector<Finding> made;
    std::string want;
  };
  const auto at = [](int line, int column, const char* text) {
    return Finding{{line, column}, Severity::kError, text, {}};
  };
  const Case cases[] = {
      {{}, ""},
      {{at(1, 1, "a")}, "a "},
      // Reversed, one long cycle of moves.
      {{at(4, 1, "d"), at(3, 1, "c"), at(2, 1, "b"), at(1, 1, "a")},
       "a b c d "},
      // Columns decide within a line; ties keep the order made, even when
      // they are moved through several cycles.
      {{at(2, 9, "x1"), at(1, 5, "p"), at(2, 9, "x2"), at(1, 2, "q"),
        at(2, 9, "x3"), at(2, 1, "r"), at(1, 5, "p2")},
       "q p p2 r x1 x2 x3 "},
      // Already in order: nothing moves.
      {{at(1, 1, "a"), at(1, 1, "b"), at(7, 3, "c")}, "a b c "},
  };
  for (const Case& c : cases) {
    std::vector<Finding> findings = c.made;
    // A note travels with its finding.
    if (!findings.empty()) findings.front().notes.push_back({{9, 9}, "n"});
    SortInTextOrder(findings);
    EXPECT_EQ(Order(findings), c.want);
    for (const Finding& f : findings)
      EXPECT_EQ(f.notes.size(), f.text == c.made.front().text ? 1u : 0u)
          << f.text;
  }
}

// Enough findings, most of them sharing a place, that the sort is no
// longer a simple insertion: the result is what a stable sort gives.
TEST(FindingOrder, ManyTiesAsAStableSortGivesThem) {
  std::vector<Finding> findings;
  unsigned seed = 7;
  for (int i = 0; i < 500; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int line = int(seed >> 16) % 9 + 1, column = int(seed >> 8) % 3 + 1;
    findings.push_back(
        {{line, column}, Severity::kWarning, std::to_string(i), {}});
  }
  std::vector<Finding> want = findings;
  std::stable_sort(
      want.begin(), want.end(),
      [](const Finding& a, const Finding& b) { return Before(a.pos, b.pos); });
  SortInTextOrder(findings);
  EXPECT_EQ(Order(findings), Order(want));
}

}  // namespace

// The table of kinds is indexed by the enum, and its ids are distinct and
// spelled as the SARIF rules and the manual give them.
TEST(FindingKinds, TableInEnumOrderWithDistinctIds) {
  std::set<std::string_view> ids;
  for (size_t i = 0; i < kFindingKindCount; ++i) {
    const FindingKindInfo& info = kFindingKinds[i];
    EXPECT_EQ(static_cast<size_t>(info.kind), i) << info.id;
    EXPECT_EQ(&InfoOf(info.kind), &info);
    EXPECT_TRUE(ids.insert(info.id).second) << info.id;
    EXPECT_EQ(info.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"),
              std::string_view::npos)
        << info.id;
    EXPECT_FALSE(info.summary.empty() || info.details.empty()) << info.id;
  }
  EXPECT_EQ(static_cast<size_t>(FindingKind::kStrayCharacters) + 1,
            kFindingKindCount);
}
