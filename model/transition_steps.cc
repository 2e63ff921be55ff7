#include "model/transition_steps.h"

#include <algorithm>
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
  TransitionsTaken(state, taken);
  return taken;
}

void TransitionsTaken(const ModelNode* state,
                      std::vector<TakenTransition>& taken) {
  taken.clear();
  // The events handled so far: while they are few, a scan of their list
  // costs less than a hash set, which takes them over past that.
  constexpr size_t kScanned = 32;
  const Name* few[kScanned];
  std::unordered_set<const Name*> many;
  const auto handledBefore = [&](const Name* event) {
    const size_t count = taken.size();
    if (count < kScanned) {
      if (std::find(few, few + count, event) != few + count) return true;
      few[count] = event;
      return false;
    }
    if (many.empty()) many.insert(few, few + kScanned);
    return !many.insert(event).second;
  };
  for (const ModelNode* r = state; r != nullptr; r = EnclosingRecord(r))
    ForEachTransition(r, [&](const ModelNode* t) {
      if (!handledBefore(EventOf(t))) taken.push_back(Taken(state, r, t));
    });
}
