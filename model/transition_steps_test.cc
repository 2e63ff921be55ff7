// The steps of a transition and the transition a state takes, over
// descriptions that tell each order and condition apart: entry and exit
// actions on both ends, stays written both ways, superstates at two levels
// that define, hide and inherit transitions.
#include "model/transition_steps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/run.h"
#include "reader/tool_reading.h"

namespace {

// Reads a description with places kept; its status.
int ReadWithPlaces(const std::string& text) {
  return ReadDescriptionText(text, true);
}

const ModelNode* Record(const char* name) {
  return FindState(InternName(name));
}
const Name* Event(const char* name) { return InternName(name); }

std::string Text(const Name* name) {
  return name == nullptr ? "-" : std::string(NameText(name));
}

// "kind name/whose@line:column ..." for each step of the transition.
std::string Steps(const char* owner, const char* event) {
  const ModelNode* record = Record(owner);
  const ModelNode* t = OwnTransitionOn(record, Event(event));
  if (t == nullptr) return "no transition";
  static const char* const kKinds[] = {"switch", "entry", "action", "exit"};
  std::string text;
  ForEachStep(record, t, [&](const TransitionStep& step) {
    const SourcePos at = PosOf(step);
    text += std::string(kKinds[int(step.kind)]) + " " + Text(step.name) + "/" +
            Text(step.whose) + "@" + std::to_string(at.line) + ":" +
            std::to_string(at.column) + " ";
  });
  return text;
}

// "owner.event>after" of what the state takes on the event, or "ignored".
std::string Taken(const TakenTransition& taken) {
  if (taken.transition == nullptr) return "ignored";
  return Text(StateName(taken.owner)) + "." + Text(EventOf(taken.transition)) +
         ">" + Text(taken.stateAfter);
}

constexpr const char kMachine[] =
    "FSMName M\n"
    "{\n"
    "  (Outer) > OutX { Halt Off {} Poke Idle Ping }\n"
    "  (Inner) : Outer > InX {\n"
    "    Halt Idle {} Tick Busy {}\n"
    "  }\n"
    "  Idle : Inner < InA > IdleX {\n"
    "    Go Busy { A1 A2 }\n"
    "    Stay * S1\n"
    "    Self Idle S2\n"
    "  }\n"
    "  Busy : Inner < InC { Go Idle {} Go Off Late }\n"
    "  Off < OffIn { Poke Idle {} }\n"
    "  Idle < InB *\n"
    "}\n";

TEST(TransitionSteps, InTheOrderTheFunctionRunsThem) {
  ASSERT_EQ(ReadWithPlaces(kMachine), 0);
  // The switch and the target's entry actions (every one recorded for its
  // name, across definitions), then the actions, then the owner's exits.
  EXPECT_EQ(Steps("Idle", "Go"),
            "switch Busy/Busy@8:5 entry InC/Busy@12:18 action A1/-@8:15 "
            "action A2/-@8:18 exit IdleX/Idle@7:24 ");
  EXPECT_EQ(Steps("Busy", "Go"),
            "switch Off/Off@12:35 entry OffIn/Off@13:9 action Late/-@12:42 ");
  // A stay, written '*' or with the state's own name: no switch and no
  // entry actions, but the actions and the exits all the same.
  EXPECT_EQ(Steps("Idle", "Stay"), "action S1/-@9:12 exit IdleX/Idle@7:24 ");
  EXPECT_EQ(Steps("Idle", "Self"), "action S2/-@10:15 exit IdleX/Idle@7:24 ");
  // A superstate's transition exits the superstate, not the state it
  // switches from.
  EXPECT_EQ(Steps("Inner", "Halt"),
            "switch Idle/Idle@5:5 entry InA/Idle@7:18 entry InB/Idle@14:10 "
            "exit InX/Inner@4:21 ");
  // Leaving is the owner's: a superstate's transition to the state it is
  // taken in switches and enters all the same.
  EXPECT_EQ(Steps("Inner", "Tick"),
            "switch Busy/Busy@5:18 entry InC/Busy@12:18 exit InX/Inner@4:21 ");
  EXPECT_EQ(Steps("Outer", "Halt"),
            "switch Off/Off@3:20 entry OffIn/Off@13:9 exit OutX/Outer@3:13 ");
}

TEST(TransitionSteps, AStateTakesItsOwnElseTheNearestSuperstates) {
  ASSERT_EQ(ReadWithPlaces(kMachine), 0);
  const struct {
    const char* state;
    const char* event;
    const char* taken;
  } cases[] = {
      {"Idle", "Go", "Idle.Go>Busy"},
      {"Idle", "Halt", "Inner.Halt>Idle"},  // Inner's hides Outer's
      {"Busy", "Halt", "Inner.Halt>Idle"},
      {"Idle", "Tick", "Inner.Tick>Busy"},
      {"Busy", "Poke", "Outer.Poke>Idle"},  // two levels up
      {"Idle", "Stay", "Idle.Stay>Idle"},
      {"Idle", "Self", "Idle.Self>Idle"},
      {"Off", "Poke", "Off.Poke>Idle"},
      {"Off", "Halt", "ignored"},   // Off is in no superstate
      {"Idle", "Late", "ignored"},  // an action, no event
      // Two on one event: the first in list order, the last one read.
      {"Busy", "Go", "Busy.Go>Off"},
      {"Inner", "Poke", "Outer.Poke>Idle"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Taken(TransitionTaken(Record(c.state), Event(c.event))), c.taken)
        << c.state << " " << c.event;
}

TEST(TransitionSteps, EveryEventAStateTakesOnceNearestFirst) {
  ASSERT_EQ(ReadWithPlaces(kMachine), 0);
  const auto all = [](const char* state) {
    std::string text;
    for (const TakenTransition& t : TransitionsTaken(Record(state)))
      text += Taken(t) + " ";
    return text;
  };
  EXPECT_EQ(all("Busy"),
            "Busy.Go>Off Inner.Tick>Busy Inner.Halt>Idle Outer.Poke>Idle ");
  EXPECT_EQ(all("Idle"),
            "Idle.Self>Idle Idle.Stay>Idle Idle.Go>Busy Inner.Tick>Busy "
            "Inner.Halt>Idle Outer.Poke>Idle ");
  EXPECT_EQ(all("Off"), "Off.Poke>Idle ");
}

}  // namespace
