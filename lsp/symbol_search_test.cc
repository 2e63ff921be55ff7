/*
 * Tests StatesMatching on the pump fixture. A query matches a state when its characters appear in
 * the name in order, in either case, and each definition of a state gives its own item. The names
 * are sorted before they are compared, because the results come in the order of their positions.
 * The test then checks both spans of Idle's second definition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

TEST(SymbolSearchTest, TheQuerysCharactersInOrderOfEitherCase) {
  const auto index = IndexDocument(kPump);
  struct Case {
    const char* query;
    std::vector<std::string> names;  // sorted
  };
  const Case cases[] = {
      {"", {"Idle", "Idle", "Off", "Powered", "Running"}},
      {"id", {"Idle", "Idle"}},  // each definition of Idle
      {"OFF", {"Off"}},
      {"rg", {"Running"}},
      {"di", {}},  // Idle's letters, not in order
      {"Pump", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const StateItem& item : StatesMatching(*index, c.query))
      names.push_back(item.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << c.query;
  }
  // The second definition of Idle: its head and the whole of it.
  const std::vector<StateItem> idle = StatesMatching(*index, "Idle");
  // Whole-word occurrences of Idle count 0 at Initial, 1 at the first head, 2 after Stop, 3 after
  // PowerOn and 4 at the second head, so occurrence 4 is the head of the second definition.
  const TextSpan second = WordSpan(kPump, "Idle", 4);
  bool found = false;
  for (const StateItem& item : idle)
    if (item.selection == second) {
      found = true;
      EXPECT_EQ(item.range.start, second.start);
      EXPECT_EQ(
          item.range.end,
          PointAt(kPump, std::string_view(kPump).find("resetTimer }") + 12));
    }
  EXPECT_TRUE(found);
}

}  // namespace
