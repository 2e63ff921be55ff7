// The records of the model and their memory layout. Private to model/:
// everything outside reads the model through the accessors of
// model/model.h, so that the layout can change without touching them.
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
#include <string_view>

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

// A record's place in its span, in the steps its Refs count: the offset
// that a Ref to it holds.
template <typename T>
size_t RecordOffset(const T* record) {
  const char* base = RecordSpaces[RecordKind<T>::space].base();
  return size_t(reinterpret_cast<const char*>(record) - base) /
         RecordKind<T>::unit;
}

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
