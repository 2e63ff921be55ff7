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

// The names of action records, as ForEachAction and ForEachExitAction
// visit them.
struct ActionNames {
  JsonText& json;
  void operator()(const ModelNode* action) const {
    json.NameValue(ActionName(action));
  }
};

void EntryActions(JsonText& json, const ::Name* stateName) {
  json.Open('[');
  ForEachEntryAction(stateName, [&json](const EntryActionItem* i) {
    json.NameValue(EntryActionName(i));
  });
  json.Close(']');
}

void Transition(JsonText& json, const ModelNode* t) {
  json.Open('{');
  json.Key("event");
  json.NameValue(EventOf(t));
  json.Key("target");
  json.NameValue(TargetOf(t));
  json.Key("actions");
  json.Open('[');
  ForEachAction(t, ActionNames{json});
  json.Close(']');
  json.Close('}');
}

void StateRecord(JsonText& json, const ModelNode* node) {
  json.Open('{');
  json.Key("name");
  json.NameValue(StateName(node));
  json.Key("superstate");
  json.Value(IsSuperstate(node) ? "true" : "false");
  json.Key("parent");
  if (const ::Name* superstate = SuperstateOf(node))
    json.NameValue(superstate);
  else
    json.Value("null");
  json.Key("entry");
  EntryActions(json, StateName(node));
  json.Key("exit");
  json.Open('[');
  ForEachExitAction(node, ActionNames{json});
  json.Close(']');
  json.Key("transitions");
  json.Open('[');
  ForEachTransition(node, [&json](const ModelNode* t) { Transition(json, t); });
  json.Close(']');
  json.Close('}');
}

// The event table lists names newest first; buttons read better in the
// order in which the description first mentions them.
void Events(JsonText& json) {
  std::vector<const ::Name*> events;
  ForEachEvent([&events](const ::Name* event) { events.push_back(event); });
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
  if (HasInitialState())
    json.NameValue(InitialStateName());
  else
    json.Value("null");
  json.Key("events");
  Events(json);
  json.Key("states");
  json.Open('[');
  ForEachState([&json](const ModelNode* node) { StateRecord(json, node); });
  json.Close(']');
  json.Close('}');
  return json.text;
}
