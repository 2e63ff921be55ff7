#include "model/transition_steps.h"

#include <unordered_set>

namespace {

// The record of the superstate a state was declared in, none at the top.
const ModelNode* EnclosingRecord(const ModelNode* state) {
  const Name* superstate = SuperstateOf(state);
  return superstate == nullptr ? nullptr : FindState(superstate);
}

TakenTransition Taken(const ModelNode* state, const ModelNode* owner,
                      const ModelNode* transition) {
  return {owner, transition,
          StaysIn(transition, owner) ? StateName(state) : TargetOf(transition)};
}

}  // namespace

const ModelNode* OwnTransitionOn(const ModelNode* record, const Name* event) {
  const ModelNode* first = nullptr;
  ForEachTransition(record, [&](const ModelNode* t) {
    if (first == nullptr && EventOf(t) == event) first = t;
  });
  return first;
}

TakenTransition TransitionTaken(const ModelNode* state, const Name* event) {
  for (const ModelNode* r = state; r != nullptr; r = EnclosingRecord(r))
    if (const ModelNode* t = OwnTransitionOn(r, event))
      return Taken(state, r, t);
  return {};
}

std::vector<TakenTransition> TransitionsTaken(const ModelNode* state) {
  std::vector<TakenTransition> taken;
  std::unordered_set<const Name*> handled;
  for (const ModelNode* r = state; r != nullptr; r = EnclosingRecord(r))
    ForEachTransition(r, [&](const ModelNode* t) {
      if (handled.insert(EventOf(t)).second)
        taken.push_back(Taken(state, r, t));
    });
  return taken;
}
