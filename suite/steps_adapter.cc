/*
 * Reads what a plain state does on an event. TakenTransition walks outward from the state through
 * its superstates to the first transition on the event. TransitionSteps lists that transition's
 * steps for the suite in the order switch, entry actions, actions, exit actions.
 */
#include "suite/steps_adapter.h"

const ModelNode* TakenTransition(const ModelNode* state, const Name* event,
                                 const ModelNode** owner) {
  for (const ModelNode* s = state; s != nullptr;) {
    const ModelNode* taken = nullptr;
    ForEachTransition(s, [&](const ModelNode* t) {
      // Only the first match in a state counts, and an inner state's transition hides a
      // superstate's transition on the same event.
      if (taken == nullptr && EventOf(t) == event) taken = t;
    });
    if (taken != nullptr) {
      *owner = s;
      return taken;
    }
    const Name* super = SuperstateOf(s);
    // The walk ends when there is no superstate, or when FindState gives null for its name.
    s = super == nullptr ? nullptr : FindState(super);
  }
  return nullptr;
}

std::vector<SuiteStep> TransitionSteps(const ModelNode* owner,
                                       const ModelNode* transition) {
  std::vector<SuiteStep> steps;
  // Only a transition that leaves its owner switches and runs the target's entry actions.
  if (!StaysIn(transition, owner)) {
    steps.push_back({SuiteStep::kSwitch, TargetOf(transition)});
    ForEachEntryAction(TargetOf(transition), [&](const EntryActionItem* item) {
      steps.push_back({SuiteStep::kEntry, EntryActionName(item)});
    });
  }
  ForEachAction(transition, [&](const ModelNode* action) {
    steps.push_back({SuiteStep::kAction, ActionName(action)});
  });
  ForEachExitAction(owner, [&](const ModelNode* action) {
    steps.push_back({SuiteStep::kExit, ActionName(action)});
  });
  return steps;
}
