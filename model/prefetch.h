// Asks for the records that writing a transition reads before the writer
// gets there: the model's own knowledge of where they lie. The names and
// entry actions a transition refers to lie anywhere in the model, each a
// cache miss, and each leads to the next (a target to its entry actions'
// owner, the owner to its items, an item to its name): so a second walk of
// the transitions runs ahead of the writer, and asks for each level of a
// transition's records a few transitions after the level before it, when
// that level has arrived.
#pragma once

#include <cstdint>

#include "model/model.h"

class TransitionsAhead {
 public:
  // What the writer reads of each transition: its event's name and its
  // state's names (the header), or all of its steps (the implementation).
  enum Reads { kEvents, kSteps };

  // The walk starts kLead transitions ahead of the writer's first.
  explicit TransitionsAhead(Reads reads) : reads_(reads) {
    while (led_ < kLead && Lead()) {
    }
  }

  // Called once for each transition, in the writers' order (ForEachState,
  // then ForEachTransition), before it is written.
  void Next() {
    Lead();  // over the slot of the transition about to be written
    if (reads_ == kSteps) {
      Ask(kOwnersAt, &TransitionsAhead::AskForOwnerAndActions);
      Ask(kItemsAt, &TransitionsAhead::AskForItems);
      Ask(kItemNamesAt, &TransitionsAhead::AskForItemNames);
    }
    ++written_;
  }

 private:
  // How far ahead of the writer each level is asked for: the transition
  // and state records are read, and their names asked for, at kLead; the
  // target's entry-action owner, the actions' and the exit action's names at
  // kOwnersAt; the owner's items at kItemsAt; their names at kItemNamesAt.
  static constexpr uint32_t kLead = 16;
  static constexpr uint32_t kOwnersAt = 12;
  static constexpr uint32_t kItemsAt = 8;
  static constexpr uint32_t kItemNamesAt = 4;
  static constexpr uint32_t kStatesAhead = 4;

  struct Led {
    const ModelNode* state;
    const ModelNode* transition;
  };

  // A name's length and text: a line from the length on, which holds the
  // text of every name of up to 55 characters, and the next.
  static void AskForName(const Name* name) {
    const char* length = reinterpret_cast<const char*>(&name->length);
    __builtin_prefetch(length);
    __builtin_prefetch(length + 63);
  }

  void AskForState(const ModelNode* state) {
    AskForName(state->name);
    if (const Name* superstate = SuperstateOf(state)) AskForName(superstate);
    if (reads_ == kSteps && state->exitActions != nullptr)
      __builtin_prefetch(static_cast<const ModelNode*>(state->exitActions));
  }

  // The next state for the walk of the transitions. The states are walked
  // kStatesAhead further ahead, so that the first transition of each has
  // arrived when the walk of the transitions gets there.
  const ModelNode* NextState() {
    while (pulled_ <= taken_ + kStatesAhead) {
      StateWalk::Step step = walk_.Next();
      while (step.leaving) step = walk_.Next();
      if (const ModelNode* state = step.state) {
        AskForState(state);
        if (state->transitions != nullptr)
          __builtin_prefetch(static_cast<const ModelNode*>(state->transitions));
      }
      states_[pulled_++ % (kStatesAhead + 1)] = step.state;
    }
    return states_[taken_++ % (kStatesAhead + 1)];
  }

  // Moves the walk to the next transition and asks for its names; false at
  // the end.
  bool Lead() {
    const ModelNode* t = transition_ != nullptr ? transition_->next : nullptr;
    while (t == nullptr) {
      state_ = NextState();
      if (state_ == nullptr) return false;
      t = state_->transitions;
    }
    transition_ = t;
    if (t->next != nullptr)
      __builtin_prefetch(static_cast<const ModelNode*>(t->next));
    AskForName(t->event);
    if (reads_ == kSteps) {
      AskForName(t->name);
      if (t->actions != nullptr)
        __builtin_prefetch(static_cast<const ModelNode*>(t->actions));
    }
    ring_[led_ % kLead] = Led{state_, t};
    ++led_;
    return true;
  }

  // Runs ask on the transition at that distance ahead of the writer, when
  // the walk has led it.
  void Ask(uint32_t distance, void (TransitionsAhead::*ask)(const Led&)) {
    const uint32_t at = written_ + distance;
    if (at < led_) (this->*ask)(ring_[at % kLead]);
  }

  void AskForOwnerAndActions(const Led& led) {
    if (const EntryActionOwner* owner = led.transition->name->entryOwner)
      __builtin_prefetch(owner);
    for (const ModelNode* a = led.transition->actions; a != nullptr;
         a = a->next)
      AskForName(a->action);
    if (const ModelNode* exit = led.state->exitActions)
      AskForName(exit->action);
  }

  void AskForItems(const Led& led) {
    if (const EntryActionOwner* owner = led.transition->name->entryOwner)
      __builtin_prefetch(
          static_cast<const EntryActionItem*>(owner->entryActions));
  }

  void AskForItemNames(const Led& led) {
    if (const EntryActionOwner* owner = led.transition->name->entryOwner)
      for (const EntryActionItem* i = owner->entryActions; i != nullptr;
           i = i->next)
        AskForName(i->name);
  }

  const Reads reads_;
  StateWalk walk_;
  const ModelNode* state_ = nullptr;
  const ModelNode* transition_ = nullptr;
  uint32_t led_ = 0;      // transitions the walk has led
  uint32_t written_ = 0;  // transitions the writer has begun
  Led ring_[kLead];       // the last kLead transitions led
  // The states pulled from the walk and not yet taken by the walk of the
  // transitions, in a ring.
  const ModelNode* states_[kStatesAhead + 1] = {};
  uint32_t pulled_ = 0;
  uint32_t taken_ = 0;
};
