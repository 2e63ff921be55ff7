// The in-memory model of one state-machine description: the records, the
// three name tables, the entry-action lists and the cursors that the
// declaration operations move.
//
// The lists keep the orders the generated files are written in (state and
// transition lists and name tables grow at their head, action lists at their
// tail). Beside them every name is interned once, and each interned name
// points at its entry in each table and at its entry-action owner, so every
// lookup is a single hash probe and every append is O(1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/source_pos.h"

struct ModelNode;
struct Name;
struct EntryActionOwner;

enum NameTableSlot { EVENT_SLOT, STATE_SLOT, HEADER_SLOT, TABLE_SLOTS };

struct NameEntry {
  NameEntry* next = nullptr;
  ModelNode* node = nullptr;
  Name* name = nullptr;  // none while the entry is in no table
};

// One distinct name of the description, stored once, together with its
// entry for each table. A large description reaches its names in no useful
// order; kept together like this, a name and its entries cost one cache
// miss, not two or three.
struct Name {
  std::string text;
  NameEntry entries[TABLE_SLOTS];
  EntryActionOwner* entryOwner = nullptr;
};

enum NodeKind : int32_t {
  NODE_STATE = 0,
  NODE_SUBSTATE = 1,
  NODE_SUPERSTATE = 2,
  NODE_SUBSUPERSTATE = 3,
  NODE_EXIT_ACTION = 4,
  NODE_TRANSITION = 5,
  NODE_ACTION = 6,
};

inline bool IsSuperstateKind(NodeKind kind) {
  return kind == NODE_SUPERSTATE || kind == NODE_SUBSUPERSTATE;
}
inline bool IsPlainStateKind(NodeKind kind) {
  return kind == NODE_STATE || kind == NODE_SUBSTATE;
}

// One record type for all seven kinds. Fields that no kind uses together
// share storage: `event` (transitions), `action` (exit actions and actions)
// and `parent` (nested states); `children` (states) and `actions`
// (transitions).
struct ModelNode {
  ModelNode* next = nullptr;
  NodeKind kind = NODE_STATE;
  int line = 0;  // transitions: LineNumber when the transition was read
  Name* name = nullptr;
  union {
    Name* event = nullptr;
    Name* action;
    Name* parent;
  };
  union {
    ModelNode* children = nullptr;
    ModelNode* actions;
  };
  ModelNode* exitActions = nullptr;
  ModelNode* transitions = nullptr;
  SourcePos pos;  // the name of a state head, event or action
};

// The text of a name. Everything outside the model reads names through
// this, so that the way a name is stored can change without touching them.
inline std::string_view NameText(const Name* name) { return name->text; }

struct NameTable {
  NameEntry* head = nullptr;
  NameTableSlot slot;
};

struct EntryActionItem {
  Name* name = nullptr;
  EntryActionItem* next = nullptr;
  SourcePos pos;
};

struct EntryActionOwner {
  Name* stateName = nullptr;
  EntryActionItem* entryActions = nullptr;
  EntryActionItem* lastEntryAction = nullptr;  // for O(1) appends
  EntryActionOwner* next = nullptr;
};

// One Initial item: the last one read names the initial state.
struct InitialItem {
  Name* name;
  SourcePos pos;
};

struct ModelState {
  std::string FsmName;
  std::string ContextName;
  std::string VersionText = "No Version.";
  Name* InitialStateName = nullptr;
  bool HasInitialState = false;
  int InitialStateLine = 0;
  ModelNode* TopStates = nullptr;
  NameTable EventTable{nullptr, EVENT_SLOT};
  NameTable StateTable{nullptr, STATE_SLOT};
  NameTable HeaderTable{nullptr, HEADER_SLOT};
  EntryActionOwner* EntryActionOwners = nullptr;
  EntryActionOwner* EntryActionOwnerTail = nullptr;
  ModelNode* CurrentState = nullptr;
  ModelNode* CurrentTransition = nullptr;
  ModelNode* ExitActionTail = nullptr;
  ModelNode* ActionTail = nullptr;
  // Transitions whose target had no record when they were read, in text
  // order: the only ones whose target can still turn out undeclared or a
  // superstate when the description is complete.
  std::vector<ModelNode*> ForwardTargets;
  // Where the items and the state list are, for the checker's findings.
  SourcePos FsmNamePos;
  SourcePos ContextNamePos;
  SourcePos StateListPos;  // its opening brace
  std::vector<InitialItem> Initials;
};

extern ModelState Model;

// Returns the one interned Name for text, creating it on first use.
Name* InternName(std::string_view text);

// Frees every record and name and returns the model to its initial values.
void ResetModel();

// Declaration operations, called by the grammar in text order; at is the
// place of the name (a state's first head, a transition's event).
void DeclareState(Name* name, SourcePos at = {});
void DeclareSubstate(Name* name, Name* parent, SourcePos at = {});
void DeclareSuperstate(Name* name, SourcePos at = {});
void DeclareSubSuperstate(Name* name, Name* parent, SourcePos at = {});
void SetInitialState(Name* name, SourcePos at = {});
void AddHeader(Name* name);
// target may be null: stay
void BeginTransition(Name* event, Name* target, SourcePos at = {});
void AddTransitionAction(Name* name, SourcePos at = {});
void AddEntryAction(Name* name, SourcePos at = {});
void AddExitAction(Name* name, SourcePos at = {});

// Lookups and checks.
void RegisterName(NameTable& table, Name* name, ModelNode* record);
ModelNode* FindState(const Name* name);
EntryActionOwner* FindEntryActions(const Name* stateName);
void CheckNotSuperstate(const Name* name);
void CheckNotState(const Name* name);

// Refuses a complete description whose initial state or transition targets
// name no plain state: the generated code would refer to classes and static
// instances that do not exist.
void CheckTargets();

// Visits the names of the plain states in state-table order (newest name
// first): the machine's static state instances.
template <typename Visit>
void ForEachPlainStateName(Visit visit) {
  for (const NameEntry* e = Model.StateTable.head; e != nullptr; e = e->next)
    if (e->node != nullptr && IsPlainStateKind(e->node->kind)) visit(e->name);
}

// Visits every record of a state kind in pre-order: a record, everything
// nested in it, then the following records of its list. Iterative, so deep
// nesting and long lists cost no stack.
template <typename Visit>
void ForEachStateInPreorder(ModelNode* first, Visit visit) {
  std::vector<ModelNode*> resume;  // the next record of each list we left
  ModelNode* node = first;
  while (node != nullptr) {
    visit(node);
    ModelNode* inner = IsSuperstateKind(node->kind) ? node->children : nullptr;
    if (inner != nullptr) {
      if (node->next != nullptr) resume.push_back(node->next);
      node = inner;
    } else if (node->next != nullptr) {
      node = node->next;
    } else if (!resume.empty()) {
      node = resume.back();
      resume.pop_back();
    } else {
      node = nullptr;
    }
  }
}
