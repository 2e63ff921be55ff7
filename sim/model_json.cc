#include "sim/model_json.h"

#include <vector>

#include "model/model.h"
#include "sim/page_escape.h"

namespace {

// Builds the document in one string; the helpers append a value each.
class JsonText {
 public:
  std::string text;

  void Key(const char* key) {
    Separate();
    text += JsonString(key) + ':';
    pendingValue_ = true;
  }
  void Open(char bracket) {
    Separate();
    text += bracket;
    first_ = true;
  }
  void Close(char bracket) {
    text += bracket;
    first_ = false;
  }
  void Value(const std::string& raw) {
    Separate();
    text += raw;
  }
  void NameValue(const ::Name* name) { Value(JsonString(NameText(name))); }

 private:
  // Writes the comma before every element of an array or member of an
  // object but the first; a value right after its key needs none.
  void Separate() {
    if (pendingValue_) {
      pendingValue_ = false;
      return;
    }
    if (!first_) text += ',';
    first_ = false;
  }
  bool first_ = true;
  bool pendingValue_ = false;
};

// Actions of a record list (exit actions, transition actions).
void ActionList(JsonText& json, const ModelNode* first) {
  json.Open('[');
  for (const ModelNode* a = first; a != nullptr; a = a->next)
    json.NameValue(a->action);
  json.Close(']');
}

void EntryActions(JsonText& json, const ::Name* stateName) {
  json.Open('[');
  if (const EntryActionOwner* owner = FindEntryActions(stateName))
    for (const EntryActionItem* i = owner->entryActions; i; i = i->next)
      json.NameValue(i->name);
  json.Close(']');
}

void Transition(JsonText& json, const ModelNode* t) {
  json.Open('{');
  json.Key("event");
  json.NameValue(t->event);
  json.Key("target");
  json.NameValue(t->name);
  json.Key("actions");
  ActionList(json, t->actions);
  json.Close('}');
}

void StateRecord(JsonText& json, const ModelNode* node) {
  const bool nested =
      node->kind == NODE_SUBSTATE || node->kind == NODE_SUBSUPERSTATE;
  json.Open('{');
  json.Key("name");
  json.NameValue(node->name);
  json.Key("superstate");
  json.Value(IsSuperstateKind(node->kind) ? "true" : "false");
  json.Key("parent");
  if (nested)
    json.NameValue(node->parent);
  else
    json.Value("null");
  json.Key("entry");
  EntryActions(json, node->name);
  json.Key("exit");
  ActionList(json, node->exitActions);
  json.Key("transitions");
  json.Open('[');
  for (const ModelNode* t = node->transitions; t != nullptr; t = t->next)
    Transition(json, t);
  json.Close(']');
  json.Close('}');
}

// The event table lists names newest first; buttons read better in the
// order in which the description first mentions them.
void Events(JsonText& json) {
  std::vector<const ::Name*> events;
  for (const NameEntry* e = Model.EventTable.head; e != nullptr; e = e->next)
    events.push_back(e->name);
  json.Open('[');
  for (auto e = events.rbegin(); e != events.rend(); ++e) json.NameValue(*e);
  json.Close(']');
}

}  // namespace

std::string SimulatorModelJson() {
  JsonText json;
  json.Open('{');
  json.Key("machine");
  json.Value(JsonString(Model.FsmName));
  json.Key("context");
  json.Value(JsonString(Model.ContextName));
  json.Key("version");
  json.Value(JsonString(Model.VersionText));
  json.Key("initial");
  if (Model.HasInitialState)
    json.NameValue(Model.InitialStateName);
  else
    json.Value("null");
  json.Key("events");
  Events(json);
  json.Key("states");
  json.Open('[');
  ForEachStateInPreorder(Model.TopStates, [&json](const ModelNode* node) {
    StateRecord(json, node);
  });
  json.Close(']');
  json.Close('}');
  return json.text;
}
