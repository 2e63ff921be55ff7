// The in-memory model of one state-machine description: the records, the
// three name tables, the entry-action lists and the cursors that the
// declaration operations move.
//
// The lists keep the orders the generated files are written in (state and
// transition lists and name tables grow at their head, action lists at their
// tail). Beside them every name is interned once, and each interned name
// holds its entry in each table and links to its entry-action owner, so
// every lookup is a single hash probe and every append is O(1). Records
// link to each other by 32-bit Refs (model/record_space.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/source_pos.h"
#include "model/record_space.h"

struct ModelNode;
struct Name;
struct NameEntry;
struct EntryActionOwner;
struct EntryActionItem;

// The spans that the records of each kind lie in (model/storage.cc).
enum RecordKindId { NAME_RECORDS, NODE_RECORDS, OWNER_RECORDS, ITEM_RECORDS };
extern RecordSpace RecordSpaces[4];

// Where a kind of record lies, and in what steps a Ref to it counts.
template <typename T>
struct RecordKind;
template <>
struct RecordKind<Name> {
  static constexpr RecordKindId space = NAME_RECORDS;
  static constexpr size_t unit = 4;
};
template <>
struct RecordKind<NameEntry> : RecordKind<Name> {};  // inside a Name
template <>
struct RecordKind<ModelNode> {
  static constexpr RecordKindId space = NODE_RECORDS;
  static constexpr size_t unit = 32;
};
template <>
struct RecordKind<EntryActionOwner> {
  static constexpr RecordKindId space = OWNER_RECORDS;
  static constexpr size_t unit = 16;
};
template <>
struct RecordKind<EntryActionItem> {
  static constexpr RecordKindId space = ITEM_RECORDS;
  static constexpr size_t unit = 8;
};

// A link from one record to another: a 32-bit offset into the span of the
// record's kind, 0 for none. It reads and assigns like a pointer.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* record) : at_(OffsetOf(record)) {}

  operator T*() const { return at_ == 0 ? nullptr : Address(); }
  T* operator->() const { return Address(); }

 private:
  static char* Base() { return RecordSpaces[RecordKind<T>::space].base(); }

  T* Address() const {
    return reinterpret_cast<T*>(Base() + size_t{at_} * RecordKind<T>::unit);
  }

  static uint32_t OffsetOf(const T* record) {
    if (record == nullptr) return 0;
    const char* at = reinterpret_cast<const char*>(record);
    return uint32_t(size_t(at - Base()) / RecordKind<T>::unit);
  }

  uint32_t at_;  // zero in the zero-filled memory that records are made in
};

enum NameTableSlot { EVENT_SLOT, STATE_SLOT, HEADER_SLOT, TABLE_SLOTS };

struct NameEntry {
  Ref<NameEntry> next;
  Ref<ModelNode> node;  // an event's: the first transition read on it
  Ref<Name> name;       // none while the entry is in no table
};

// What kind of state record a name has, kept in the name itself so that
// the checks of a transition's target read no record.
enum StateKindFlags : uint8_t { PLAIN_STATE_NAME = 1, SUPERSTATE_NAME = 2 };

// One distinct name of the description, stored once, together with its
// entry for each table, and followed by its characters and a NUL. A large
// description reaches its names in no useful order; kept together like
// this, a name, its entries and its text cost one cache miss, not three.
struct Name {
  NameEntry entries[TABLE_SLOTS];
  Ref<EntryActionOwner> entryOwner;
  uint32_t length;
  uint8_t stateKind;  // StateKindFlags of its state record, 0 while none
};
static_assert(sizeof(Name) % RecordKind<Name>::unit == 0,
              "the text behind a Name starts on a step of its Refs");

enum NodeKind {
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
// (transitions). The place of the record's name in the text (see PosOf)
// fits in bits that its kind leaves free and in `line`, which only
// transitions need otherwise, so that keeping it costs no memory.
struct ModelNode {
  Ref<ModelNode> next;
  NodeKind kind : 3;
  unsigned posLinesBack : 5;  // transitions: how far the event is before line
  unsigned posColumn : 24;    // 0 while the record has no place
  // Transitions: LineNumber when the transition was read; other records:
  // the line of their name, while source positions are kept.
  int line;
  Ref<Name> name;
  union {
    Ref<Name> event;
    Ref<Name> action;
    Ref<Name> parent;
  };
  union {
    Ref<ModelNode> children;
    Ref<ModelNode> actions;
  };
  Ref<ModelNode> exitActions;
  Ref<ModelNode> transitions;
};
static_assert(sizeof(ModelNode) == RecordKind<ModelNode>::unit,
              "a Ref to a record counts whole records");

// The text of a name. Everything outside the model reads names through
// this, so that the way a name is stored can change without touching them.
inline std::string_view NameText(const Name* name) {
  return {reinterpret_cast<const char*>(name + 1), name->length};
}

struct NameTable {
  NameEntry* head = nullptr;
  NameTableSlot slot;
};

struct EntryActionItem {
  Ref<Name> name;
  Ref<EntryActionItem> next;
};

struct EntryActionOwner {
  Ref<Name> stateName;
  Ref<EntryActionItem> entryActions;
  Ref<EntryActionItem> lastEntryAction;  // for O(1) appends
  Ref<EntryActionOwner> next;
};
static_assert(sizeof(EntryActionItem) == RecordKind<EntryActionItem>::unit &&
                  sizeof(EntryActionOwner) ==
                      RecordKind<EntryActionOwner>::unit,
              "a Ref to a record counts whole records");

// One Initial item: the last one read names the initial state.
struct InitialItem {
  Name* name;
  SourcePos pos;
};

// One Header item, kept for the checker only (see KeepSourcePositions).
struct HeaderItem {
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
  // superstate when the description is complete. CheckTargets empties it.
  std::vector<ModelNode*> ForwardTargets;
  // Where the items and the state list are, for the checker's findings.
  SourcePos FsmNamePos;
  SourcePos ContextNamePos;
  SourcePos StateListPos;  // its opening brace
  std::vector<InitialItem> Initials;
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
    if (e->name->stateKind & PLAIN_STATE_NAME) visit(e->name);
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
