#include <gtest/gtest.h>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

// Whether the pieces stand in text in this order.
::testing::AssertionResult InOrder(const std::string& text,
                                   std::initializer_list<const char*> pieces) {
  size_t at = 0;
  for (const char* piece : pieces) {
    const size_t found = text.find(piece, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure()
             << "no '" << piece << "' in order in:\n"
             << text;
    at = found + 1;
  }
  return ::testing::AssertionSuccess();
}

TEST(HoverTest, WhatATransitionRunsInTheGeneratedCodesOrder) {
  const auto index = IndexDocument(kPump);
  struct Case {
    const char* word;
    int nth;
    std::initializer_list<const char*> pieces;
    const char* absent;
  };
  const Case cases[] = {
      // Leaves: the switch, the target's entry actions (both of its
      // definitions'), the transition's actions, the owner's exit action.
      {"Stop",
       0,
       {"PumpRunningState::Stop(Pump& s)", "s.SetState(Pump::IdleState)",
        "s.resetTimer()", "s.closeValve()", "s.stopMotor()"},
       "Inherited"},
      {"Start",
       0,
       {"s.SetState(Pump::RunningState)", "s.openValve()", "s.startMotor()"},
       "exit action"},
      // Stays: no switch and no entry action.
      {"Tick", 1, {"s.countRun()", "s.stopMotor()"}, "SetState"},
      // To its own state: no switch either.
      {"Reset", 0, {"s.resetTimer()"}, "SetState"},
      // A superstate's transition, and the states that take it.
      {"PowerFail",
       0,
       {"s.SetState(Pump::OffState)", "s.powerDown()",
        "Inherited by `Idle`, `Running`"},
       "entry action"},
  };
  for (const Case& c : cases) {
    std::string markdown;
    TextSpan span;
    ASSERT_TRUE(Hover(*index, InWord(kPump, c.word, c.nth), markdown, span))
        << c.word;
    EXPECT_EQ(span, WordSpan(kPump, c.word, c.nth));
    EXPECT_TRUE(InOrder(markdown, c.pieces)) << c.word;
    EXPECT_EQ(markdown.find(c.absent), std::string::npos) << c.word << ":\n"
                                                          << markdown;
  }
}

TEST(HoverTest, StatesEventsAndActions) {
  const auto index = IndexDocument(kPump);
  struct Case {
    const char* word;
    int nth;
    std::initializer_list<const char*> pieces;
  };
  const Case cases[] = {
      {"Idle",
       2,
       {"**state** `Idle`", "The initial state", "superstates: `Powered`",
        "entry actions: `resetTimer`", "exit actions: none",
        "handles: `Start` → `Running`, `Tick` (stays), `Reset` → `Idle`",
        "inherits: `PowerFail` → `Off` from `Powered`"}},
      {"Powered", 1, {"**superstate** `Powered`", "exit actions: `powerDown`"}},
      {"stopMotor", 0, {"**action** `stopMotor`", "exit of `Running`"}},
      {"resetTimer", 1, {"entry of `Idle`", "`Reset` → `Idle` in `Idle`"}},
      // The event of a transition: the transition, then every handler.
      {"Tick", 0, {"handled by `Idle`: `Tick` (stays), `Running`: `Tick`"}},
  };
  for (const Case& c : cases) {
    std::string markdown;
    TextSpan span;
    ASSERT_TRUE(Hover(*index, InWord(kPump, c.word, c.nth), markdown, span))
        << c.word;
    EXPECT_TRUE(InOrder(markdown, c.pieces)) << c.word;
  }
  std::string markdown;
  TextSpan span;
  ASSERT_TRUE(Hover(*index, InWord(kPump, "Running", 1), markdown, span));
  EXPECT_EQ(markdown.find("initial"), std::string::npos) << markdown;
  EXPECT_FALSE(Hover(*index, InWord(kPump, "Version", 0), markdown, span));
  EXPECT_FALSE(Hover(*index, {4, 0}, markdown, span));  // the '{'
}

TEST(HoverTest, NestedSuperstatesPassTheirTransitionsDown) {
  const char text[] =
      "FSMName M\n"
      "{\n"
      "  (Top) { Halt Done {} }\n"
      "  (Mid) : Top { Go Done {} }\n"
      "  Low : Mid { Halt * {} }\n"
      "  Side : Top { Go Done {} }\n"
      "  Deep : Mid {}\n"
      "  Done {}\n"
      "}\n";
  const auto index = IndexDocument(text);
  ASSERT_EQ(index->status, 0) << index->refusal;
  std::string markdown;
  TextSpan span;
  // Low has its own Halt; Mid, Side and Deep take Top's.
  ASSERT_TRUE(Hover(*index, InWord(text, "Halt", 0), markdown, span));
  EXPECT_TRUE(InOrder(markdown, {"Inherited by `Mid`, `Deep`, `Side`\n"}));
  ASSERT_TRUE(Hover(*index, InWord(text, "Deep", 0), markdown, span));
  EXPECT_TRUE(
      InOrder(markdown, {"superstates: `Mid`, `Top`",
                         "inherits: `Go` → `Done` from `Mid`, `Halt`"}));
}

}  // namespace
