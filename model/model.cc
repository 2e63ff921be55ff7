// Storage of the model: the interned names and the records, kept in arenas
// so that a run allocates in large blocks and can be freed as a whole.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "model/model.h"
#include "model/storage.h"

ModelState Model;

namespace {

// Hands out default-initialised objects in blocks; they stay put until
// Clear, so pointers to them remain valid for the whole run. Blocks start
// small and double, so that a small description (and each of the many short
// runs in one fuzzing process) allocates little.
template <typename T>
class Arena {
 public:
  T* New() {
    if (used_ == capacity_) {
      capacity_ = std::clamp(capacity_ * 2, kFirstBlock, kLargestBlock);
      blocks_.push_back(std::make_unique<T[]>(capacity_));
      used_ = 0;
    }
    return &blocks_.back()[used_++];
  }
  void Clear() {
    blocks_.clear();
    used_ = 0;
    capacity_ = 0;
  }

 private:
  static constexpr size_t kFirstBlock = 16;
  static constexpr size_t kLargestBlock = 4096;
  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t used_ = 0;
  size_t capacity_ = 0;  // of the last block
};

struct Storage {
  Arena<Name> names;
  Arena<ModelNode> nodes;
  Arena<NameEntry> entries;
  Arena<EntryActionOwner> owners;
  Arena<EntryActionItem> items;
  // Keys view the text of the Name they map to.
  std::unordered_map<std::string_view, Name*> byText;
};

Storage& TheStorage() {
  static Storage storage;
  return storage;
}

}  // namespace

Name* InternName(std::string_view text) {
  Storage& storage = TheStorage();
  auto found = storage.byText.find(text);
  if (found != storage.byText.end()) return found->second;
  Name* name = storage.names.New();
  name->text.assign(text.data(), text.size());
  storage.byText.emplace(name->text, name);
  return name;
}

ModelNode* NewNode(NodeKind kind) {
  ModelNode* node = TheStorage().nodes.New();
  node->kind = kind;
  return node;
}

NameEntry* NewNameEntry() { return TheStorage().entries.New(); }
EntryActionOwner* NewEntryActionOwner() { return TheStorage().owners.New(); }
EntryActionItem* NewEntryActionItem() { return TheStorage().items.New(); }

void ResetModel() {
  Storage& storage = TheStorage();
  storage.byText = {};
  storage.names.Clear();
  storage.nodes.Clear();
  storage.entries.Clear();
  storage.owners.Clear();
  storage.items.Clear();
  Model = ModelState{};
}
