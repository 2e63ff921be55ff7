// Storage of the model: the interned names and the records, each kind in
// its span (model/record_space.h), so that a run allocates in large blocks
// and can be freed as a whole.
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "model/model.h"
#include "model/name_index.h"
#include "model/storage.h"

ModelState Model;

RecordSpace RecordSpaces[4] = {
    RecordSpace(RecordKind<Name>::unit),
    RecordSpace(RecordKind<ModelNode>::unit),
    RecordSpace(RecordKind<EntryActionOwner>::unit),
    RecordSpace(RecordKind<EntryActionItem>::unit),
};

namespace {

NameIndex Index;

template <typename T>
T* NewRecord() {
  return new (RecordSpaces[RecordKind<T>::space].Allocate(sizeof(T))) T();
}

// The hash of a name, eight characters at a time: names are short, and a
// general-purpose byte hash spent more on them than the probe that follows.
uint32_t HashOf(std::string_view text) {
  constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15;
  const char* at = text.data();
  size_t left = text.size();
  uint64_t hash = left * kMultiplier;
  for (; left >= 8; left -= 8, at += 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  uint64_t tail = 0;  // the last 1 to 7 characters, in at most two loads
  if (left >= 4) {
    uint32_t first, last;
    std::memcpy(&first, at, 4);
    std::memcpy(&last, at + left - 4, 4);
    tail = first | uint64_t{last} << 32;
  } else if (left != 0) {
    tail = uint64_t{uint8_t(at[0])} | uint64_t{uint8_t(at[left / 2])} << 8 |
           uint64_t{uint8_t(at[left - 1])} << 16;
  }
  hash = (hash ^ tail) * kMultiplier;
  hash ^= hash >> 32;
  return uint32_t(hash);
}

// A Name with its characters and a NUL behind it, rounded up to whole
// steps of a Ref.
Name* NewName(std::string_view text) {
  constexpr size_t unit = RecordKind<Name>::unit;
  const size_t bytes =
      (sizeof(Name) + text.size() + 1 + unit - 1) / unit * unit;
  Name* name = new (RecordSpaces[NAME_RECORDS].Allocate(bytes)) Name();
  name->length = uint32_t(text.size());
  std::memcpy(name + 1, text.data(), text.size());  // the NUL is there
  return name;
}

}  // namespace

uint32_t NameHash(std::string_view text) { return HashOf(text); }

Name* InternName(std::string_view text) {
  return InternName(text, HashOf(text));
}

// The prefetches stand here, not in a function of the index: a function
// that only prefetches counts as free of side effects to the compiler,
// which then drops the call.
void PrefetchNameSlot(uint32_t hash) {
  __builtin_prefetch(Index.FirstSlot(hash));
}

void PrefetchNameRecord(uint32_t hash, size_t length) {
  if (const Name* name = Index.Candidate(hash)) {
    __builtin_prefetch(name);
    __builtin_prefetch(reinterpret_cast<const char*>(name + 1) + length);
  }
}

Name* InternName(std::string_view text, uint32_t hash) {
  NameIndex::Slot& slot = Index.Find(text, hash);
  if (slot.name != nullptr) return slot.name;
  Name* name = NewName(text);
  Index.Fill(slot, name, hash);
  return name;
}

const Name* FindName(std::string_view text) {
  return Index.Find(text, HashOf(text)).name;
}

ModelNode* NewNode(NodeKind kind) {
  ModelNode* node = NewRecord<ModelNode>();
  node->kind = kind;
  return node;
}

EntryActionOwner* NewEntryActionOwner() {
  return NewRecord<EntryActionOwner>();
}
EntryActionItem* NewEntryActionItem() { return NewRecord<EntryActionItem>(); }

bool KeepSourcePositions = false;

namespace {

// The positions of the entry-action items, indexed by record number. They
// lie in a span of their own, as the records do, so that keeping them grows
// in place: a vector copies them to an array twice their size whenever it
// grows, and holds both arrays meanwhile.
class PositionTable {
 public:
  SourcePos Get(size_t at) const { return at < kept_ ? Slot(at) : SourcePos{}; }

  void Set(size_t at, SourcePos pos) {
    if (at >= kept_) {
      space_.Allocate((at + 1 - kept_) * sizeof(SourcePos));
      kept_ = at + 1;
    }
    Slot(at) = pos;
  }

  void Clear() {
    space_.Clear();
    kept_ = 1;
  }

 private:
  SourcePos& Slot(size_t at) const {
    return reinterpret_cast<SourcePos*>(space_.base())[at];
  }

  RecordSpace space_{sizeof(SourcePos)};
  size_t kept_ = 1;  // the space hands out slot 1 first: record 0 is none
};

PositionTable ItemPositions;

// A node's place that its bits cannot hold (a column past 16 million, an
// event many lines before its target) is kept here instead; real texts
// have next to none of these.
constexpr unsigned kPlaceElsewhere = (1u << 24) - 1;
constexpr int kMostLinesBack = (1 << 5) - 1;
std::unordered_map<size_t, SourcePos> NodePlacesElsewhere;

}  // namespace

SourcePos PosOf(const ModelNode* node) {
  if (node->posColumn == 0) return {};
  if (node->posColumn == kPlaceElsewhere)
    return NodePlacesElsewhere.at(RecordOffset(node));
  return {node->line - int(node->posLinesBack), int(node->posColumn)};
}

SourcePos PosOf(const EntryActionItem* item) {
  return ItemPositions.Get(RecordOffset(item));
}

void SetPos(ModelNode* node, SourcePos at) {
  if (!KeepSourcePositions) return;
  const bool transition = node->kind == NODE_TRANSITION;
  const int back = transition ? node->line - at.line : 0;
  const bool fits = unsigned(at.column) < kPlaceElsewhere && back >= 0 &&
                    back <= kMostLinesBack;
  if (!transition) node->line = at.line;
  node->posLinesBack = fits ? unsigned(back) : 0;
  node->posColumn = fits ? unsigned(at.column) : kPlaceElsewhere;
  if (!fits) NodePlacesElsewhere[RecordOffset(node)] = at;
}

void SetPos(EntryActionItem* item, SourcePos at) {
  if (KeepSourcePositions) ItemPositions.Set(RecordOffset(item), at);
}

void ResetModel() {
  NodePlacesElsewhere.clear();
  ItemPositions.Clear();
  Index.Clear();
  for (RecordSpace& space : RecordSpaces) space.Clear();
  Model = ModelState{};
  ResetCursors();
}
