// The rows and the tour of a suite over descriptions that tell apart what
// each rule decides: inherited transitions once per plain state, a
// superstate's transition back into the state (a switch, so the entry
// actions run), names made unique, and a tour that leaves its part of the
// machine last.
#include "suite/suite_rows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/input_file.h"
#include "base/run.h"
#include "reader/tool_reading.h"

namespace {

SuiteRows RowsOf(const std::string& text) {
  EXPECT_EQ(ReadDescriptionText(text, false), 0) << text;
  return BuildSuiteRows();
}

// "name: target [calls]" for each transition row, one a line.
std::string Shown(const SuiteRows& rows) {
  std::string shown;
  for (const TransitionRow& row : rows.transitions) {
    shown +=
        std::string(row.name) + ": " + std::string(NameText(row.target)) + " [";
    for (size_t i = row.firstCall; i < row.endCall; ++i)
      shown += (i == row.firstCall ? "" : " ") +
               std::string(NameText(rows.calls[i]));
    shown += "]\n";
  }
  return shown;
}

std::string TourNames(const SuiteRows& rows, const std::vector<size_t>& at) {
  std::string names;
  for (size_t row : at) names += std::string(rows.transitions[row].name) + " ";
  return names;
}

TEST(SuiteRows, EveryPlainStateTakesItsOwnAndItsSuperstatesTransitions) {
  const SuiteRows rows = RowsOf(
      "FSMName M Context C Initial A\n{\n"
      "  (S) > LeaveS { Go B Run Back A {} }\n"
      "  A : S < EnterA { Go * Own }\n"
      "  B : S < EnterB { }\n"
      "}\n");
  // A's own Go hides S's; S's Back into A itself switches, so EnterA runs,
  // and S's exit action ends each of S's transitions.
  EXPECT_EQ(Shown(rows),
            "B_Go_goes_to_B: B [EnterB Run LeaveS]\n"
            "B_Back_goes_to_A: A [EnterA LeaveS]\n"
            "A_Go_stays: A [Own]\n"
            "A_Back_goes_to_A: A [EnterA LeaveS]\n");
  ASSERT_EQ(rows.ignoring.size(), 2u);
  EXPECT_EQ(rows.ignoring[0].name, "B_ignores_other_events");
}

TEST(SuiteRows, NamesThatWouldCoincideAreNumbered) {
  const SuiteRows rows = RowsOf(
      "FSMName M Context C\n{\n"
      "  A_B { x * {} }\n"
      "  A { B_x * {} }\n"
      "}\n");
  // The states newest first, as the generated code lists them.
  EXPECT_EQ(Shown(rows), "A_B_x_stays: A []\nA_B_x_stays_2: A_B []\n");
  EXPECT_EQ(rows.initial, nullptr);
  EXPECT_TRUE(rows.tour.empty());
}

TEST(SuiteTour, TakesTheRowsItCanComeBackFromFirst) {
  // Leaving for B first, as the row order has it, would leave A's other
  // two rows behind for good; C is reached by nothing.
  const SuiteRows rows = RowsOf(
      "FSMName M Context C Initial A\n{\n"
      "  A { Out B {} Loop * {} Ping A2 {} }\n"
      "  A2 { Pong A {} }\n"
      "  B { }\n"
      "  C { Back A {} }\n"
      "}\n");
  EXPECT_EQ(TourNames(rows, rows.tour),
            "A_Loop_stays A_Ping_goes_to_A2 A2_Pong_goes_to_A "
            "A_Out_goes_to_B ");
  EXPECT_EQ(TourNames(rows, rows.unreached), "C_Back_goes_to_A ");
}

}  // namespace
