#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

// The span of the first occurrence of text in the pump.
TextSpan SpanOfText(std::string_view text) {
  const std::string_view pump = kPump;
  const size_t at = pump.find(text);
  return {PointAt(pump, at), PointAt(pump, at + text.size())};
}

// The calls by the name of the state at their other end.
std::map<std::string, std::vector<TextSpan>> ByName(
    const std::vector<StateCall>& calls) {
  std::map<std::string, std::vector<TextSpan>> byName;
  for (const StateCall& call : calls) {
    EXPECT_EQ(byName.count(call.state.name), 0u) << call.state.name;
    byName[call.state.name] = call.transitions;
  }
  return byName;
}

TEST(CallHierarchyTest, AStateItemIsItsFirstDefinition) {
  const auto index = IndexDocument(kPump);
  StateItem item;
  ASSERT_TRUE(StateItemAt(*index, InWord(kPump, "Powered", 1), item));
  EXPECT_EQ(item.name, "Powered");
  EXPECT_TRUE(item.superstate);
  EXPECT_EQ(item.selection, WordSpan(kPump, "Powered"));
  EXPECT_EQ(
      item.range,
      SpanOfText("(Powered) > powerDown\n  {\n    PowerFail Off {}\n  }"));
  ASSERT_TRUE(StateItemNamed(*index, "Idle", item));
  EXPECT_FALSE(item.superstate);
  EXPECT_EQ(item.selection, WordSpan(kPump, "Idle", 1));
  // Not a state: an event, an action, a keyword.
  for (const char* word : {"PowerFail", "openValve", "Initial"})
    EXPECT_FALSE(StateItemAt(*index, InWord(kPump, word), item)) << word;
  EXPECT_FALSE(StateItemNamed(*index, "PowerFail", item));
}

TEST(CallHierarchyTest, IncomingAreTheTransitionsThatEnterTheState) {
  const auto index = IndexDocument(kPump);
  using Spans = std::vector<TextSpan>;
  // Reset, written with Idle's own name, counts as the code lens counts
  // it; Tick's '*' enters nothing.
  EXPECT_EQ(ByName(IncomingStates(*index, "Idle")),
            (std::map<std::string, Spans>{
                {"Idle", {SpanOfText("Reset Idle resetTimer")}},
                {"Off", {SpanOfText("PowerOn Idle {}")}},
                {"Running", {SpanOfText("Stop Idle closeValve")}}}));
  // A superstate's transition comes from the superstate.
  EXPECT_EQ(ByName(IncomingStates(*index, "Off")),
            (std::map<std::string, Spans>{
                {"Powered", {SpanOfText("PowerFail Off {}")}}}));
  EXPECT_TRUE(IncomingStates(*index, "Powered").empty());
  EXPECT_TRUE(IncomingStates(*index, "Nowhere").empty());
}

TEST(CallHierarchyTest, OutgoingIncludeTheInheritedTransitions) {
  const auto index = IndexDocument(kPump);
  using Spans = std::vector<TextSpan>;
  EXPECT_EQ(ByName(OutgoingStates(*index, "Idle")),
            (std::map<std::string, Spans>{
                {"Idle", {SpanOfText("Reset Idle resetTimer")}},
                {"Off", {SpanOfText("PowerFail Off {}")}},
                {"Running",
                 {SpanOfText("Start Running { openValve startMotor }")}}}));
  EXPECT_EQ(ByName(OutgoingStates(*index, "Running")),
            (std::map<std::string, Spans>{
                {"Idle", {SpanOfText("Stop Idle closeValve")}},
                {"Off", {SpanOfText("PowerFail Off {}")}}}));
  EXPECT_TRUE(OutgoingStates(*index, "PowerFail").empty());
}

TEST(CallHierarchyTest, AnOverriddenTransitionLeadsNowhere) {
  // B's own Halt replaces Top's: B leads to C only.
  const char text[] =
      "FSMName M\nContext C\nInitial A\n{\n"
      "  (Top) { Halt A {} }\n  A : Top { Go B {} }\n"
      "  B : Top { Halt C {} }\n  C : Top {}\n}\n";
  const auto index = IndexDocument(text);
  std::vector<std::string> targets;
  for (const StateCall& call : OutgoingStates(*index, "B"))
    targets.push_back(call.state.name + " " +
                      std::to_string(call.transitions.size()));
  EXPECT_EQ(targets, std::vector<std::string>{"C 1"});
}

TEST(CallHierarchyTest, TransitionsToOneStateAreOneCall) {
  // B is refused as declared nowhere; the reading up to there still has
  // A's two transitions into it, and B's item is its first use.
  const char text[] =
      "FSMName M Context C Initial A\n{ A { Go B {} Back B {} } }\n";
  const auto index = IndexDocument(text);
  const std::vector<StateCall> calls = OutgoingStates(*index, "A");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].state.name, "B");
  EXPECT_EQ(calls[0].state.selection, WordSpan(text, "B"));
  EXPECT_EQ(calls[0].state.range, WordSpan(text, "B"));
  EXPECT_EQ(calls[0].transitions.size(), 2u);
}

}  // namespace
