// Asks for the records that writing a transition reads before the writer
// gets there: the model's own knowledge of where they lie. The names a
// transition refers to lie anywhere in the model, so each is a cache miss;
// requested ahead, their loads overlap with writing the transitions before
// instead of following one another.
#pragma once

#include "model/model.h"

// The names of the transition two ahead of the one being written.
inline void PrefetchNames(const ModelNode* transition) {
  __builtin_prefetch(transition->event);
  __builtin_prefetch(transition->name);
  for (const ModelNode* a = transition->actions; a != nullptr; a = a->next)
    __builtin_prefetch(a->action);
}

// What the target name of the next transition leads to: its entry actions.
inline void PrefetchEntryActions(const ModelNode* transition) {
  if (const EntryActionOwner* owner = transition->name->entryOwner) {
    __builtin_prefetch(owner->entryActions);
    __builtin_prefetch(owner->entryActions->name);
  }
}

// The event of the transition after this one.
inline void PrefetchNextEvent(const ModelNode* transition) {
  if (transition->next != nullptr) __builtin_prefetch(transition->next->event);
}

// Called once for a state's transitions before the first is written.
inline void PrefetchFirst(const ModelNode* state) {
  const ModelNode* first = state->transitions;
  for (int i = 0; i < 2 && first != nullptr; ++i, first = first->next)
    PrefetchNames(first);
}

// Called for each transition of a list before it is written.
inline void PrefetchAhead(const ModelNode* transition) {
  const ModelNode* next = transition->next;
  if (next == nullptr) return;
  PrefetchEntryActions(next);
  if (next->next != nullptr) PrefetchNames(next->next);
}
