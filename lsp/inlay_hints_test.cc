#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

// The point just past the first occurrence of text in the pump.
TextPoint After(std::string_view text) {
  const std::string_view pump = kPump;
  return PointAt(pump, pump.find(text) + text.size());
}

TEST(InlayHintsTest, TransitionsTellTheOtherStepsAndStatesTheirInheritance) {
  const auto index = IndexDocument(kPump);
  struct Case {
    const char* after;
    const char* label;
  };
  // Idle's Start runs no entry nor exit; Tick '*' in Idle none; Reset to
  // Idle's own name stays, so Idle's entry action does not run; a stay
  // ('*') in Running still runs Running's exit action.
  const Case cases[] = {
      {"PowerFail Off {}", "exit powerDown"},
      {"  Idle", "inherits PowerFail from Powered"},
      {"  Running", "inherits PowerFail from Powered"},
      {"Stop Idle closeValve", "entry resetTimer, exit stopMotor"},
      {"Tick * countRun", "exit stopMotor"},
      {"PowerOn Idle {}", "entry resetTimer"},
  };
  const std::vector<InlayHint> hints = InlayHints(*index);
  ASSERT_EQ(hints.size(), std::size(cases));
  for (size_t i = 0; i < hints.size(); ++i) {
    EXPECT_EQ(hints[i].at, After(cases[i].after)) << cases[i].after;
    EXPECT_EQ(hints[i].label, cases[i].label);
  }
}

TEST(InlayHintsTest, ANestedStateNamesEachSuperstateItInheritsFrom) {
  const char text[] =
      "FSMName M\nContext C\nInitial A\n{\n"
      "  (Top) < enterTop > leaveTop { Quit A {} Halt A {} }\n"
      "  (Mid) : Top { Halt B {} }\n"
      "  A : Mid { Halt A {} }\n"
      "  B : Mid { Go A {} }\n}\n";
  const auto index = IndexDocument(text);
  ASSERT_EQ(index->status, 0) << index->refusal;
  std::vector<std::string> labels;
  for (const InlayHint& hint : InlayHints(*index))
    if (hint.label.rfind("inherits", 0) == 0) labels.push_back(hint.label);
  // Mid, then A (its own Halt overrides Mid's), then B.
  const std::vector<std::string> expected = {
      "inherits Quit from Top",
      "inherits Quit from Top",
      "inherits Halt from Mid, Quit from Top",
  };
  EXPECT_EQ(labels, expected);
}

}  // namespace
