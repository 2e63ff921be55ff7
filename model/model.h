// The in-memory model of one state-machine description, as the front ends
// read it: the machine's items, and the states, transitions and actions
// through named accessors and walkers (their records and layout live in
// model/records.h, private to model/); and the declaration operations that
// the grammar calls to build it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/source_pos.h"
#include "model/records.h"

// One Initial item: the last one read names the initial state.
struct InitialItem {
  Name* name;
  SourcePos pos;
  int line;  // LineNumber when it was read, where fsmgen refuses it
};

// One Header item, kept for the checker only (see KeepSourcePositions).
struct HeaderItem {
  Name* name;
  SourcePos pos;
};

// The machine's items and the heads of its lists. The declaration
// operations keep their cursors to themselves.
struct ModelState {
  std::string FsmName;
  std::string ContextName;
  std::string VersionText = "No Version.";
  ModelNode* TopStates = nullptr;
  NameTable EventTable{nullptr, EVENT_SLOT};
  NameTable StateTable{nullptr, STATE_SLOT};
  NameTable HeaderTable{nullptr, HEADER_SLOT};
  EntryActionOwner* EntryActionOwners = nullptr;
  std::vector<InitialItem> Initials;  // in text order
  // Where the items and the state list are, for the checker's findings.
  SourcePos FsmNamePos;
  SourcePos ContextNamePos;
  SourcePos StateListPos;           // its opening brace
  std::vector<HeaderItem> Headers;  // in text order
  SourcePos VersionPos;             // of the last version line
  bool VersionCutAtNul = false;     // a NUL in it ends VersionText early
};

extern ModelState Model;

// Where in the text the name of each record stands (a state head, an event,
// an action, an entry action): kept only while KeepSourcePositions is set,
// which the programs that report findings set before they read a
// description. A transition's line must be set before its place.
extern bool KeepSourcePositions;
SourcePos PosOf(const ModelNode* node);
SourcePos PosOf(const EntryActionItem* item);
void SetPos(ModelNode* node, SourcePos at);
void SetPos(EntryActionItem* item, SourcePos at);

// Returns the one interned Name for text, creating it on first use.
Name* InternName(std::string_view text);

// The same, for a reader that hashed the text ahead of time: hash must be
// NameHash(text). Between the hash and the lookup, the reader asks for the
// index slot and then for the Name it holds, so that the two cache misses
// of a lookup overlap with other work; both are hints, and the index may
// change in between.
uint32_t NameHash(std::string_view text);
Name* InternName(std::string_view text, uint32_t hash);
void PrefetchNameSlot(uint32_t hash);
void PrefetchNameRecord(uint32_t hash, size_t length);

// The interned Name for text, or none if no name of the description has
// that text; creates nothing.
const Name* FindName(std::string_view text);

// Frees every record and name and returns the model to its initial values.
void ResetModel();

// Declaration operations, called by the grammar in text order; at is the
// place of the name (a state's first head, a transition's event).
void DeclareState(Name* name, SourcePos at = {});
void DeclareSubstate(Name* name, Name* parent, SourcePos at = {});
void DeclareSuperstate(Name* name, SourcePos at = {});
void DeclareSubSuperstate(Name* name, Name* parent, SourcePos at = {});
void SetInitialState(Name* name, SourcePos at = {});
void AddHeader(Name* name, SourcePos at = {});
// target may be null: stay
void BeginTransition(Name* event, Name* target, SourcePos at = {});
void AddTransitionAction(Name* name, SourcePos at = {});
void AddEntryAction(Name* name, SourcePos at = {});
void AddExitAction(Name* name, SourcePos at = {});

// Refuses a complete description whose initial state or transition targets
// name no plain state: the generated code would refer to classes and static
// instances that do not exist.
void CheckTargets();

// The model as the front ends read it. States are the records of the four
// state kinds, transitions and actions records of theirs; each is read
// through these, never through its fields.

// The state record of a name, none while nothing has declared it.
inline const ModelNode* FindState(const Name* name) {
  return name->entries[STATE_SLOT].node;
}

// The entry actions declared for a state's name, in text order; none while
// it has none.
inline const EntryActionOwner* FindEntryActions(const Name* stateName) {
  return stateName->entryOwner;
}

inline const Name* StateName(const ModelNode* state) { return state->name; }
inline bool IsSuperstate(const ModelNode* state) {
  return IsSuperstateKind(state->kind);
}
inline bool IsPlainState(const ModelNode* state) {
  return IsPlainStateKind(state->kind);
}
// The superstate a state was declared in, none at the top level.
inline const Name* SuperstateOf(const ModelNode* state) {
  const bool nested =
      state->kind == NODE_SUBSTATE || state->kind == NODE_SUBSUPERSTATE;
  return nested ? static_cast<const Name*>(state->parent) : nullptr;
}
// Whether a superstate holds any state.
inline bool HasStates(const ModelNode* superstate) {
  return superstate->children != nullptr;
}
inline bool HasTransitions(const ModelNode* state) {
  return state->transitions != nullptr;
}

inline const Name* EventOf(const ModelNode* transition) {
  return transition->event;
}
// The state a transition switches to; for one that stays (`*`), the name of
// the state that owns it.
inline const Name* TargetOf(const ModelNode* transition) {
  return transition->name;
}
// Whether the transition leaves its state as it is: it stays, or targets
// the state that owns it. Names are interned: the same text is the same
// Name.
inline bool StaysIn(const ModelNode* transition, const ModelNode* state) {
  return transition->name == state->name;
}
// The line fsmgen reports a refused target on: LineNumber when the
// transition was read.
inline int ReportLineOf(const ModelNode* transition) {
  return transition->line;
}
// The name of an action record (a transition's action or an exit action).
inline const Name* ActionName(const ModelNode* action) {
  return action->action;
}
inline const Name* EntryActionName(const EntryActionItem* item) {
  return item->name;
}
inline const Name* OwnerStateName(const EntryActionOwner* owner) {
  return owner->stateName;
}
// The first transition read on an event.
inline const ModelNode* FirstTransitionOn(const Name* event) {
  return event->entries[EVENT_SLOT].node;
}

// A number for each state record and each name, small and dense enough to
// index a table of flags: the record's place in its span counted in
// records, the name's counted in the least size a name takes (its header
// and the NUL behind its text), which tells it from every other name.
inline size_t RecordNumber(const ModelNode* node) { return RecordOffset(node); }
inline size_t RecordNumber(const Name* name) {
  constexpr size_t unit = RecordKind<Name>::unit;
  constexpr size_t leastNameBytes = (sizeof(Name) + 1 + unit - 1) / unit * unit;
  return RecordOffset(name) * unit / leastNameBytes;
}

// The Initial item that names the initial state: the last one read.
inline bool HasInitialState() { return !Model.Initials.empty(); }
inline const Name* InitialStateName() {
  return Model.Initials.empty() ? nullptr : Model.Initials.back().name;
}

// Visits each record of a list linked through `next`.
template <typename Record, typename Visit>
void ForEachInList(const Record* first, Visit& visit) {
  for (const Record* r = first; r != nullptr; r = r->next) visit(r);
}

// A state's transitions, newest first: the order the generated code
// declares and defines them in.
template <typename Visit>
void ForEachTransition(const ModelNode* state, Visit visit) {
  ForEachInList<ModelNode>(state->transitions, visit);
}

// A transition's actions, in text order (records, for their places).
template <typename Visit>
void ForEachAction(const ModelNode* transition, Visit visit) {
  ForEachInList<ModelNode>(transition->actions, visit);
}

// A state's exit actions, in text order (records, for their places).
template <typename Visit>
void ForEachExitAction(const ModelNode* state, Visit visit) {
  ForEachInList<ModelNode>(state->exitActions, visit);
}

// The entry actions of a state's name, in text order.
template <typename Visit>
void ForEachEntryAction(const Name* stateName, Visit visit) {
  if (const EntryActionOwner* owner = stateName->entryOwner)
    ForEachInList<EntryActionItem>(owner->entryActions, visit);
}

// The names that have entry actions, in the order their first one was read.
template <typename Visit>
void ForEachEntryActionOwner(Visit visit) {
  ForEachInList<EntryActionOwner>(Model.EntryActionOwners, visit);
}

// The names of one table, newest first.
template <typename Visit>
void ForEachNameOf(const NameTable& table, Visit visit) {
  for (const NameEntry* e = table.head; e != nullptr; e = e->next)
    visit(static_cast<const Name*>(e->name));
}
// The events, the Header items and every state name (declared or only
// named), newest first: the orders the generated code lists them in.
template <typename Visit>
void ForEachEvent(Visit visit) {
  ForEachNameOf(Model.EventTable, visit);
}
template <typename Visit>
void ForEachHeader(Visit visit) {
  ForEachNameOf(Model.HeaderTable, visit);
}
inline bool HasEvents() { return Model.EventTable.head != nullptr; }

// Visits the names of the plain states in state-table order (newest name
// first): the machine's static state instances.
template <typename Visit>
void ForEachPlainStateName(Visit visit) {
  for (const NameEntry* e = Model.StateTable.head; e != nullptr; e = e->next)
    if (e->name->stateKind & PLAIN_STATE_NAME) visit(e->name);
}

// The states in pre-order, one step at a time: each state as it is
// entered, then everything nested in it, then the superstate again as it
// is left, then the following states of its list. Iterative, so deep
// nesting and long lists cost no stack.
class StateWalk {
 public:
  struct Step {
    const ModelNode* state;  // none at the end of the walk
    size_t depth;            // the superstates around the state
    bool leaving;            // a superstate left, after what it holds
  };

  Step Next() {
    if (node_ == nullptr) {
      if (open_.empty()) return {nullptr, 0, false};
      const ModelNode* closed = open_.back();
      open_.pop_back();
      node_ = closed->next;
      return {closed, open_.size(), true};
    }
    const ModelNode* entered = node_;
    const size_t depth = open_.size();
    if (IsSuperstateKind(entered->kind)) {
      open_.push_back(entered);
      node_ = entered->children;
    } else {
      node_ = entered->next;
    }
    // The next step reads it: asked for now, it arrives while the caller
    // works on this one.
    __builtin_prefetch(node_);
    return {entered, depth, false};
  }

 private:
  const ModelNode* node_ = Model.TopStates;
  std::vector<const ModelNode*>
      open_;  // the superstates entered, innermost last
};

// Walks the states in pre-order: enter(state, depth) for a state, then
// everything nested in it, then leave(state, depth) for a superstate, then
// the following states of its list; depth counts the superstates around
// the state.
template <typename Enter, typename Leave>
void WalkStates(Enter enter, Leave leave) {
  StateWalk walk;
  for (StateWalk::Step step = walk.Next(); step.state != nullptr;
       step = walk.Next()) {
    if (step.leaving)
      leave(step.state, step.depth);
    else
      enter(step.state, step.depth);
  }
}

// Visits every state in pre-order.
template <typename Visit>
void ForEachState(Visit visit) {
  WalkStates([&visit](const ModelNode* state, size_t) { visit(state); },
             [](const ModelNode*, size_t) {});
}
