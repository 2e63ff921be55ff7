// The declaration operations and their checks. Each check prints its message
// with the current LineNumber and ends the run at the first failure, so the
// order of the checks inside an operation is part of the behaviour.
#include <cstdio>
#include <utility>
#include <vector>

#include "base/run.h"
#include "model/model.h"
#include "model/storage.h"

namespace {

// Where the declarations have got to: the state whose definition is being
// read, its last exit action and transition, and that transition's last
// action.
struct Cursors {
  ModelNode* state = nullptr;
  ModelNode* transition = nullptr;
  ModelNode* exitActionTail = nullptr;
  ModelNode* actionTail = nullptr;
  EntryActionOwner* entryActionOwnerTail = nullptr;
  // Transitions whose target had no record when they were read, in text
  // order: the only ones whose target can still turn out undeclared or a
  // superstate when the description is complete. CheckTargets empties it.
  std::vector<ModelNode*> forwardTargets;
};

Cursors At;

void RegisterName(NameTable& table, Name* name, ModelNode* record);
void CheckNotSuperstate(const Name* name, Refusal::Kind kind);
void CheckNotState(const Name* name, Refusal::Kind kind);

ModelNode* StateRecord(const Name* name) {
  return name->entries[STATE_SLOT].node;
}

// Refuses the description, for the check of that kind about name, with
// the message format (a line number, then the name) reports on line.
[[noreturn]] void Refuse(Refusal::Kind kind, const char* format, int line,
                         const Name* name) {
  char text[64 + 255];  // the longest format and the longest name
  const int length =
      std::snprintf(text, sizeof text, format, line, NameText(name).data());
  Refusal refusal;
  refusal.kind = kind;
  refusal.names = {std::string(NameText(name))};
  refusal.status = 1;
  refusal.line = line;
  refusal.message.assign(text, size_t(length));
  ::Refuse(std::move(refusal));
}

ModelNode* NewState(NodeKind kind, Name* name) {
  ModelNode* node = NewNode(kind);
  node->name = name;
  return node;
}

void MakeCurrent(ModelNode* node) {
  At.state = node;
  At.exitActionTail = nullptr;
  At.transition = nullptr;
}

// A new state or superstate at the top level.
ModelNode* DeclareTopLevel(NodeKind kind, Name* name) {
  ModelNode* node = NewState(kind, name);
  node->next = Model.TopStates;
  Model.TopStates = node;
  RegisterName(Model.StateTable, name, node);
  return node;
}

// A new state or superstate inside the superstate named parent.
ModelNode* DeclareNested(NodeKind kind, Name* name, Name* parent) {
  ModelNode* enclosing = StateRecord(parent);
  if (enclosing == nullptr)
    Refuse(Refusal::kUndeclaredSuperstate, "Line %d: '%s' not defined",
           LineNumber, parent);
  ModelNode* node = NewState(kind, name);
  node->parent = parent;
  node->next = enclosing->children;
  enclosing->children = node;
  RegisterName(Model.StateTable, name, node);
  return node;
}

// Appends item to the list that tail ends, or makes it the whole list when
// tail is none (dropping what the list held), and makes it the tail.
template <typename List, typename Tail, typename Record>
void AppendAtTail(List& list, Tail& tail, Record* item) {
  if (tail == nullptr)
    list = item;
  else
    tail->next = item;
  tail = item;
}

void AppendAction(NodeKind kind, Name* name, SourcePos at, Ref<ModelNode>& list,
                  ModelNode*& tail) {
  ModelNode* action = NewNode(kind);
  action->action = name;
  SetPos(action, at);
  AppendAtTail(list, tail, action);
}

// A state head: a state (plain or super) named name, at the top level or,
// with a parent, inside that superstate. A name declared before becomes
// the current state again; its kind is checked against the head's.
void DeclareHead(NodeKind kind, Name* name, Name* parent, SourcePos at) {
  ModelNode* existing = StateRecord(name);
  if (IsSuperstateKind(kind))
    CheckNotState(name, Refusal::kPlainStateAsSuperstate);
  else
    CheckNotSuperstate(name, Refusal::kSuperstateAsPlainState);
  if (parent != nullptr) CheckNotState(parent, Refusal::kPlainStateAsParent);
  if (existing == nullptr)
    existing = parent != nullptr ? DeclareNested(kind, name, parent)
                                 : DeclareTopLevel(kind, name);
  if (PosOf(existing).line == 0) SetPos(existing, at);
  MakeCurrent(existing);
}

// The state table's record of a name is mirrored by its kind in the name.
void SetRecord(NameTable& table, Name* name, NameEntry& entry,
               ModelNode* record) {
  entry.node = record;
  if (table.slot != STATE_SLOT || record == nullptr) return;
  name->stateKind = IsSuperstateKind(record->kind)   ? SUPERSTATE_NAME
                    : IsPlainStateKind(record->kind) ? PLAIN_STATE_NAME
                                                     : 0;
}

void RegisterName(NameTable& table, Name* name, ModelNode* record) {
  NameEntry& entry = name->entries[table.slot];
  if (entry.name == nullptr) {
    entry.name = name;
    SetRecord(table, name, entry, record);
    entry.next = table.head;
    table.head = &entry;
    return;
  }
  if (record == nullptr || entry.node == record) return;
  if (entry.node == nullptr) {
    SetRecord(table, name, entry, record);
    return;
  }
  // coverage: unreachable, a name's record is registered only once
  Refuse(Refusal::kRedefined, "Line %d: '%s' redefined.", LineNumber, name);
}  // coverage: unreachable, after the refusal above

void CheckNotSuperstate(const Name* name, Refusal::Kind kind) {
  if (name->stateKind & SUPERSTATE_NAME)
    Refuse(kind, "Line: %d. '%s' can't be a super state", LineNumber, name);
}

void CheckNotState(const Name* name, Refusal::Kind kind) {
  if (name->stateKind & PLAIN_STATE_NAME)
    Refuse(kind, "Line: %d. '%s' can't be a target of a transition.",
           LineNumber, name);
}

}  // namespace

void DeclareState(Name* name, SourcePos at) {
  DeclareHead(NODE_STATE, name, nullptr, at);
}

void DeclareSubstate(Name* name, Name* parent, SourcePos at) {
  DeclareHead(NODE_SUBSTATE, name, parent, at);
}

void DeclareSuperstate(Name* name, SourcePos at) {
  DeclareHead(NODE_SUPERSTATE, name, nullptr, at);
}

void DeclareSubSuperstate(Name* name, Name* parent, SourcePos at) {
  DeclareHead(NODE_SUBSUPERSTATE, name, parent, at);
}

void SetInitialState(Name* name, SourcePos at) {
  Model.Initials.push_back({name, at, LineNumber});
  RegisterName(Model.StateTable, name, nullptr);
}

void AddHeader(Name* name, SourcePos at) {
  RegisterName(Model.HeaderTable, name, nullptr);
  if (KeepSourcePositions) Model.Headers.push_back({name, at});
}

void BeginTransition(Name* event, Name* target, SourcePos at) {
  ModelNode* state = At.state;
  ModelNode* transition = NewNode(NODE_TRANSITION);
  transition->event = event;
  transition->name =
      target != nullptr ? target : static_cast<Name*>(state->name);
  transition->line = LineNumber;
  SetPos(transition, at);
  transition->next = state->transitions;
  state->transitions = transition;
  RegisterName(Model.EventTable, event, nullptr);
  NameEntry& eventEntry = event->entries[EVENT_SLOT];
  if (eventEntry.node == nullptr) eventEntry.node = transition;
  CheckNotSuperstate(transition->name, Refusal::kSuperstateAsTarget);
  RegisterName(Model.StateTable, transition->name, nullptr);
  if (transition->name->stateKind == 0) At.forwardTargets.push_back(transition);
  At.transition = transition;
  At.actionTail = nullptr;
}

void AddTransitionAction(Name* name, SourcePos at) {
  AppendAction(NODE_ACTION, name, at, At.transition->actions, At.actionTail);
}

// The first exit action of a definition replaces the list that an earlier
// definition of the state left.
void AddExitAction(Name* name, SourcePos at) {
  AppendAction(NODE_EXIT_ACTION, name, at, At.state->exitActions,
               At.exitActionTail);
}

void AddEntryAction(Name* name, SourcePos at) {
  Name* stateName = At.state->name;
  EntryActionOwner* owner = stateName->entryOwner;
  if (owner == nullptr) {
    owner = NewEntryActionOwner();
    owner->stateName = stateName;
    AppendAtTail(Model.EntryActionOwners, At.entryActionOwnerTail, owner);
    stateName->entryOwner = owner;
  }
  EntryActionItem* item = NewEntryActionItem();
  item->name = name;
  SetPos(item, at);
  AppendAtTail(owner->entryActions, owner->lastEntryAction, item);
}

namespace {

// A name that must be a plain state at the end of the description: the
// initial state's (initial set) or a transition's target.
void CheckTarget(const Name* target, int line, bool initial) {
  if (target->stateKind == 0)
    Refuse(initial ? Refusal::kUndeclaredInitial : Refusal::kUndeclaredTarget,
           "Line %d: '%s' not defined", line, target);
  if (target->stateKind & SUPERSTATE_NAME)
    Refuse(
        initial ? Refusal::kSuperstateAsInitial : Refusal::kSuperstateAsTarget,
        "Line: %d. '%s' can't be a super state", line, target);
}

}  // namespace

void ResetCursors() { At = Cursors{}; }

void CheckTargets() {
  if (!Model.Initials.empty())
    CheckTarget(Model.Initials.back().name, Model.Initials.back().line, true);
  for (const ModelNode* transition : At.forwardTargets)
    CheckTarget(transition->name, transition->line, false);
  // Nothing reads the list again: its memory goes back to the system before
  // the files are written or the model is checked.
  std::vector<ModelNode*>().swap(At.forwardTargets);
}
