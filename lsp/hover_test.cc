#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/input_file.h"
#include "lsp/document_index.h"
#include "lsp/test_text.h"
#include "reader/reader.h"
#include "writer/implementation_writer.h"
#include "writer/output_file.h"

namespace {

std::string GeneratedPath() { return testing::TempDir() + "lsp_hover.cpp"; }

// The implementation file fsmgen writes for text.
std::string GeneratedImplementation(std::string_view text) {
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.complete = [] {
    OutputFile out;
    out.Open(GeneratedPath());
    WriteImplementation(out, "machine.h");
    out.Close();
  };
  FILE* in = OpenText(text);
  EXPECT_EQ(RunDescription(in, settings), 0);
  std::fclose(in);
  std::ifstream file(GeneratedPath());
  std::ostringstream bytes;
  bytes << file.rdbuf();
  std::remove(GeneratedPath().c_str());
  return bytes.str();
}

// The calls of the function that begins with head, one a line.
std::string BodyOf(const std::string& code, const std::string& head) {
  const size_t start = code.find(head);
  if (start == std::string::npos) return "no " + head;
  const size_t open = code.find('\n', start) + 1;
  return code.substr(open, code.find("}\n", open) - open);
}

// The calls a hover lists as its numbered steps, as the code writes them.
std::string CallsOf(const std::string& markdown) {
  std::string calls;
  std::istringstream lines(markdown);
  for (std::string line; std::getline(lines, line);) {
    const size_t dot = line.find(". `s.");
    if (dot == std::string::npos || dot > 3) continue;
    const size_t end = line.find('`', dot + 3);
    calls += "  " + line.substr(dot + 3, end - dot - 3) + ";\n";
  }
  return calls;
}

// Every transition's hover lists the very calls fsmgen writes in its
// function, in the same order.
TEST(HoverTest, StepsAreTheGeneratedFunctionsCalls) {
  const std::string code = GeneratedImplementation(kPump);
  const auto index = IndexDocument(kPump);
  ASSERT_FALSE(index->transitions.empty());
  for (const TransitionEntry& t : index->transitions) {
    std::string markdown;
    TextSpan span;
    ASSERT_TRUE(
        Hover(*index, index->SpanOf(t.eventToken).start, markdown, span));
    const std::string state =
        index->symbols[index->states[t.state].symbol].name;
    const std::string head = "void Pump" + state +
                             "State::" + index->symbols[t.event].name +
                             "(Pump& s) {";
    EXPECT_EQ(CallsOf(markdown), BodyOf(code, head)) << head;
  }
}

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

// A hover on the nth word of the pump machine: the pieces it shows in
// their order, and one it does not show.
struct Case {
  const char* word;
  int nth;
  std::initializer_list<const char*> pieces;
  const char* absent = "\x01";
};

void ExpectHover(const DocumentIndex& index, const Case& c) {
  std::string markdown;
  TextSpan span;
  ASSERT_TRUE(Hover(index, InWord(kPump, c.word, c.nth), markdown, span))
      << c.word;
  EXPECT_EQ(span, WordSpan(kPump, c.word, c.nth));
  EXPECT_TRUE(InOrder(markdown, c.pieces)) << c.word;
  EXPECT_EQ(markdown.find(c.absent), std::string::npos) << c.word << ":\n"
                                                        << markdown;
}

TEST(HoverTest, WhatATransitionRunsInTheGeneratedCodesOrder) {
  const auto index = IndexDocument(kPump);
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
  for (const Case& c : cases) ExpectHover(*index, c);
}

TEST(HoverTest, StatesEventsAndActions) {
  const auto index = IndexDocument(kPump);
  const Case cases[] = {
      {"Idle",
       2,
       {"**state** `Idle`", "The initial state", "superstates: `Powered`",
        "entry actions: `resetTimer`", "exit actions: none",
        "handles: `Start` → `Running`, `Tick` (stays), `Reset` → `Idle`",
        "inherits: `PowerFail` → `Off` from `Powered`"}},
      {"Powered",
       1,
       {"**superstate** `Powered`", "exit actions: `powerDown`"},
       "initial"},
      {"stopMotor", 0, {"**action** `stopMotor`", "exit of `Running`"}},
      {"resetTimer", 1, {"entry of `Idle`", "`Reset` → `Idle` in `Idle`"}},
      // The event of a transition: the transition, then every handler.
      {"Tick", 0, {"handled by `Idle`: `Tick` (stays), `Running`: `Tick`"}},
  };
  for (const Case& c : cases) ExpectHover(*index, c);
  std::string markdown;
  TextSpan span;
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

TEST(HoverTest, ALongListShowsItsFirstFortyAndCountsTheRest) {
  std::string text = "FSMName M\nInitial A\n{\n  A {";
  for (int i = 0; i < 45; ++i) text += " E" + std::to_string(i) + " * {}";
  text += " }\n}\n";
  const auto index = IndexDocument(text);
  ASSERT_EQ(index->status, 0) << index->refusal;
  std::string markdown;
  TextSpan span;
  ASSERT_TRUE(Hover(*index, InWord(text, "A", 0), markdown, span));
  EXPECT_TRUE(InOrder(markdown, {"`E38` (stays), `E39` (stays), and 5 more\n"}))
      << markdown;
  EXPECT_EQ(markdown.find("`E40`"), std::string::npos) << markdown;
}

}  // namespace
