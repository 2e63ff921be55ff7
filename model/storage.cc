// Storage of the model: the interned names and the records, kept in arenas
// so that a run allocates in large blocks and can be freed as a whole.
#include <functional>

#include "model/arena.h"
#include "model/model.h"
#include "model/name_index.h"
#include "model/storage.h"

ModelState Model;

namespace {

struct Storage {
  Arena<Name> names;
  Arena<ModelNode> nodes;
  Arena<EntryActionOwner> owners;
  Arena<EntryActionItem> items;
  NameIndex byText;
};

Storage& TheStorage() {
  static Storage storage;
  return storage;
}

}  // namespace

Name* InternName(std::string_view text) {
  Storage& storage = TheStorage();
  size_t hash = std::hash<std::string_view>()(text);
  NameIndex::Slot& slot = storage.byText.Find(text, hash);
  if (slot.name != nullptr) return slot.name;
  Name* name = storage.names.New();
  name->text.assign(text.data(), text.size());
  storage.byText.Fill(slot, name, hash);
  return name;
}

ModelNode* NewNode(NodeKind kind) {
  ModelNode* node = TheStorage().nodes.New();
  node->kind = kind;
  return node;
}

EntryActionOwner* NewEntryActionOwner() { return TheStorage().owners.New(); }
EntryActionItem* NewEntryActionItem() { return TheStorage().items.New(); }

void ResetModel() {
  Storage& storage = TheStorage();
  storage.byText.Clear();
  storage.names.Clear();
  storage.nodes.Clear();
  storage.owners.Clear();
  storage.items.Clear();
  Model = ModelState{};
}
