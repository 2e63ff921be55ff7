// What the generated code does with a transition, in the model's terms:
// the steps of its function in the order they run, and which transition
// the function of a state's class runs for an event. The one place that
// knows both; the writer writes the steps, and every program that tells
// or checks what a transition does reads them from here.
#pragma once

#include <cstdint>
#include <vector>

#include "model/generated_names.h"
#include "model/model.h"

// The lines of a transition's function, as the writer's templates: the
// head (with the machine's, the owner's and the event's names, and the
// machine's again), the switch (the machine's and the target's), a call
// of an action (its name) and the end. The writer writes them and the
// line directives read them back, both from these.
#define FSMGEN_TRANSITION_HEAD "void %s%s" FSMGEN_STATE_SUFFIX "::%s(%s& s) {\n"
#define FSMGEN_SWITCH_STEP \
  "  s." FSMGEN_SET_STATE "(%s::%s" FSMGEN_STATE_SUFFIX ");\n"
#define FSMGEN_CALL_STEP "  s.%s();\n"
#define FSMGEN_TRANSITION_END "}\n"

// One step of a transition's function: a member call on the machine.
enum class StepKind : uint8_t {
  kSwitch,  // SetState to the target's static instance (only when it leaves)
  kEntry,   // an entry action of the target (only when it leaves)
  kAction,  // one of the transition's own actions
  kExit,    // an exit action of the record that owns the transition
};

struct TransitionStep {
  StepKind kind;
  // The name the call is made of: the target state for the switch (its
  // static instance is <target>State), else the action's name.
  const Name* name;
  // Whose it is: the target for the switch and its entry actions, the
  // owning record for its exit actions, none for the transition's own.
  const Name* whose;
  // The record the description writes it with: the transition for the
  // switch, the action record for an action or an exit action; for an
  // entry action its item. Read through PosOf(step).
  const ModelNode* node;
  const EntryActionItem* item;
};

// Where the description names the step: the transition's event for the
// switch, the action's name for the others (none where places are not kept).
inline SourcePos PosOf(const TransitionStep& step) {
  return step.kind == StepKind::kEntry ? PosOf(step.item) : PosOf(step.node);
}

// Visits the steps of the function that owner's class defines for
// transition, in the order they run: the switch and the target's entry
// actions when the transition leaves owner (StaysIn is false), then the
// transition's actions, then owner's exit actions, on every transition,
// also one that stays.
template <typename Visit>
void ForEachStep(const ModelNode* owner, const ModelNode* transition,
                 Visit visit) {
  const Name* target = TargetOf(transition);
  if (!StaysIn(transition, owner)) {
    visit(
        TransitionStep{StepKind::kSwitch, target, target, transition, nullptr});
    ForEachEntryAction(target, [&](const EntryActionItem* i) {
      visit(TransitionStep{StepKind::kEntry, EntryActionName(i), target,
                           nullptr, i});
    });
  }
  ForEachAction(transition, [&](const ModelNode* a) {
    visit(
        TransitionStep{StepKind::kAction, ActionName(a), nullptr, a, nullptr});
  });
  const Name* ownerName = StateName(owner);
  ForEachExitAction(owner, [&](const ModelNode* a) {
    visit(
        TransitionStep{StepKind::kExit, ActionName(a), ownerName, a, nullptr});
  });
}

// The transition a state's class runs for an event: the first in list
// order of the state's own on it (the generated code, with two functions
// for one event, compiles with none), else the same of the nearest
// enclosing superstate; none when no record around the state has one, and
// the base class's empty function runs.
struct TakenTransition {
  const ModelNode* owner = nullptr;       // the record it is written in
  const ModelNode* transition = nullptr;  // none: the event is ignored
  // The state the machine is in after it: the target, or the state itself
  // when the transition stays (only a plain state's own can: a target is
  // always a plain state).
  const Name* stateAfter = nullptr;
};

// For a plain state, what its event does to the machine; for a superstate,
// what its class defines or inherits.
TakenTransition TransitionTaken(const ModelNode* state, const Name* event);

// Every transition a state's class runs, one for each event it does not
// leave to the base class: the state's own in list order, then those of
// each enclosing superstate outwards, each event at its first.
std::vector<TakenTransition> TransitionsTaken(const ModelNode* state);
// The same into taken, emptied first: a caller that asks for every state's
// reuses one vector's room.
void TransitionsTaken(const ModelNode* state,
                      std::vector<TakenTransition>& taken);

// The first transition on event in a record's own list, none if it has none.
const ModelNode* OwnTransitionOn(const ModelNode* record, const Name* event);
