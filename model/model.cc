// Storage of the model: the interned names and the records, kept in arenas
// so that a run allocates in large blocks and can be freed as a whole.
#include <functional>
#include <new>

#include "model/arena.h"
#include "model/model.h"
#include "model/name_index.h"
#include "model/storage.h"

ModelState Model;

namespace {

struct Storage {
  ByteArena names;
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
  // Zero-filled: the characters are followed by a NUL.
  void* memory = storage.names.Allocate(sizeof(Name) + text.size() + 1);
  char* chars = static_cast<char*>(memory) + sizeof(Name);
  text.copy(chars, text.size());
  Name* name = new (memory) Name;
  name->text = std::string_view(chars, text.size());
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
