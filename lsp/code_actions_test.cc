// Quick fixes from the checker's fix-its: an action for each finding with
// fix-its that the requested range meets, its edit at the fix-it's bytes in
// the client's encoding; and the fixes of the warnings about states, on the
// checker's own findings, applied and checked again.
#include "lsp/code_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/description_check.h"
#include "lsp/protocol_values.h"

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
  const auto index = IndexDocument(text);
  const Json actions = QuickFixes("file:///a", findings, *index, lines,
                                  open + 2, open + 2, Encoding::kUtf16);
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
      QuickFixes("file:///a", findings, *index, lines, 0, 3, Encoding::kUtf16)
          .empty());
}

// The text with an action's edits applied.
std::string Applied(const std::string& text, const Json& action) {
  const LineIndex lines(text);
  std::vector<std::pair<size_t, size_t>> spans;
  std::vector<std::string> inserted;
  for (const Json& edit : action["edit"]["changes"]["file:///a"]) {
    LinePosition start, end;
    EXPECT_TRUE(ReadRange(edit["range"], start, end));
    spans.emplace_back(lines.Offset(start, Encoding::kUtf16),
                       lines.Offset(end, Encoding::kUtf16));
    inserted.push_back(edit["newText"]);
  }
  std::string result = text;
  for (size_t i = spans.size(); i-- > 0;)  // in text order, applied backwards
    result.replace(spans[i].first, spans[i].second - spans[i].first,
                   inserted[i]);
  return result;
}

struct StateFixCase {
  const char* what;
  std::string text;
  const char* state;  // the first name after the first '{': the range
  std::vector<std::string> titles;
  std::vector<std::string> fixed;  // the text after each action
};

TEST(CodeActions, WarningsAboutStatesGetTheirPlainFixes) {
  const std::string header = "FSMName M\nContext C\nInitial A\n";
  const std::string rest = "{\n  A\n  {\n    Go A {}\n  }\n";
  const StateFixCase cases[] = {
      {"a state nothing enters, defined twice: both definitions go",
       header + rest + "  B { Go A {} }\n  B\n  {\n  }\n}\n",
       "B",
       {"Delete state 'B'"},
       {header + rest + "}\n"}},
      {"no Initial item: also made the initial state",
       "FSMName M\nContext C\n" + rest + "}\n",
       "A",
       {"Delete state 'A'", "Make 'A' the initial state"},
       {"FSMName M\nContext C\n{\n}\n", header + rest + "}\n"}},
      {"the '{' after the header items on its line",
       "FSMName M Context C { A { Go A {} } }\n",
       "A",
       {"Delete state 'A'", "Make 'A' the initial state"},
       {"FSMName M Context C {  }\n",
        "FSMName M Context C Initial A { A { Go A {} } }\n"}},
      {"two states that enter only each other",
       header + rest + "  B { Go C {} }\n  C { Go B {} }\n}\n",
       "B",
       {"Delete states 'B' and 'C'"},
       {header + rest + "}\n"}},
      {"a set that a state outside it enters: no deletion; that state's own",
       header + rest + "  B { Go C {} }\n  C { Go B {} }\n  D { Go B {} }\n}\n",
       "B",
       {},
       {}},
  };
  for (const StateFixCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LineIndex lines(c.text);
    const auto index = IndexDocument(c.text);
    const size_t head = c.text.find(c.state, c.text.find('{'));
    const Json actions =
        QuickFixes("file:///a", CheckDescription(c.text), *index, lines, head,
                   head, Encoding::kUtf16);
    std::vector<std::string> titles, fixed;
    for (const Json& action : actions) {
      titles.push_back(action["title"]);
      fixed.push_back(Applied(c.text, action));
      EXPECT_EQ(action["isPreferred"], false);
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(fixed, c.fixed);
    for (const std::string& text : fixed)
      for (const Finding& f : CheckDescription(text))
        EXPECT_TRUE(f.kind != FindingKind::kUnenteredState &&
                    f.kind != FindingKind::kUnreachableStates)
            << text << ": " << f.text;
  }
}

}  // namespace
