// Quick fixes from the checker's fix-its: an action for each finding with
// fix-its that the requested range meets, its edit at the fix-it's bytes in
// the client's encoding.
#include "lsp/code_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodeActions, FixItsBecomeQuickFixesWhereTheRangeMeetsTheirFinding) {
  // Line 2 begins with "é", two bytes and one UTF-16 unit, and a lone
  // carriage return, which the checker's columns do not count and which
  // begins a line of the protocol.
  const std::string text = "FSMName M\n\xc3\xa9 \r{ A { Go Open {} } }\n";
  const LineIndex lines(text);
  Finding fixable{{2, 13}, Severity::kWarning, "bad name", {}};
  fixable.length = 4;  // the token's bytes, as the checker measures them
  fixable.fixIts.push_back({{2, 13}, 4, "Opened"});
  const std::vector<Finding> findings = {
      fixable, {{2, 5}, Severity::kError, "no fix-it here", {}}};
  const size_t open = text.find("Open");
  const Json actions = QuickFixes("file:///a", findings, lines, open + 2,
                                  open + 2, Encoding::kUtf16);
  ASSERT_EQ(actions.size(), 1u);
  const Json& action = actions[0];
  EXPECT_EQ(action["kind"], "quickfix");
  EXPECT_EQ(action["title"], "Replace 'Open' with 'Opened'");
  EXPECT_EQ(action["diagnostics"][0]["message"], "bad name");
  const Json& edit = action["edit"]["changes"]["file:///a"][0];
  EXPECT_EQ(edit["newText"], "Opened");
  EXPECT_EQ(edit["range"]["start"], (Json{{"line", 2}, {"character", 9}}));
  EXPECT_EQ(edit["range"]["end"], (Json{{"line", 2}, {"character", 13}}));
  // A range elsewhere meets no finding with fix-its.
  EXPECT_TRUE(
      QuickFixes("file:///a", findings, lines, 0, 3, Encoding::kUtf16).empty());
}

}  // namespace
