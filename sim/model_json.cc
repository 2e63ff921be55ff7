#include "sim/model_json.h"

#include <unordered_map>
#include <vector>

#include "dot/drawing.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "sim/page_escape.h"

namespace {

// Each transition as the drawing's edges carry it: its number and label.
using Numbers = std::unordered_map<const ModelNode*, const DrawnTransition*>;

Numbers TransitionNumbers(const std::vector<DrawnEdge>& edges) {
  Numbers numbers;
  for (const DrawnEdge& edge : edges)
    for (const DrawnTransition& t : edge.transitions)
      numbers[t.transition] = &t;
  return numbers;
}

PageJson NameValue(const Name* name) { return JsonText(NameText(name)); }

// The names of action records, as ForEachAction and ForEachExitAction
// visit them.
struct ActionNames {
  PageJson& list;
  void operator()(const ModelNode* action) const {
    list.push_back(NameValue(ActionName(action)));
  }
};

PageJson EntryActions(const Name* stateName) {
  PageJson list = PageJson::array();
  ForEachEntryAction(stateName, [&list](const EntryActionItem* i) {
    list.push_back(NameValue(EntryActionName(i)));
  });
  return list;
}

PageJson Transition(const ModelNode* t, const Numbers& numbers) {
  PageJson actions = PageJson::array();
  ForEachAction(t, ActionNames{actions});
  const DrawnTransition& drawn = *numbers.at(t);
  return {{"event", NameValue(EventOf(t))},
          {"target", NameValue(TargetOf(t))},
          {"actions", std::move(actions)},
          {"number", drawn.number},
          {"drawing", TransitionDrawingId(drawn.number)},
          {"label", JsonText(drawn.label)}};
}

PageJson StateRecord(const ModelNode* node, const Numbers& numbers) {
  const Name* superstate = SuperstateOf(node);
  PageJson exits = PageJson::array();
  ForEachExitAction(node, ActionNames{exits});
  PageJson transitions = PageJson::array();
  ForEachTransition(node, [&](const ModelNode* t) {
    transitions.push_back(Transition(t, numbers));
  });
  return {{"name", NameValue(StateName(node))},
          {"drawing", StateDrawingId(StateName(node))},
          {"superstate", IsSuperstate(node)},
          {"parent", superstate ? NameValue(superstate) : PageJson(nullptr)},
          {"entry", EntryActions(StateName(node))},
          {"entryLabel", JsonText(EntryLabel(StateName(node)))},
          {"exit", std::move(exits)},
          {"transitions", std::move(transitions)}};
}

// The event table lists names newest first; buttons read better in the
// order in which the description first mentions them.
PageJson Events() {
  std::vector<const Name*> events;
  ForEachEvent([&events](const Name* event) { events.push_back(event); });
  PageJson list = PageJson::array();
  for (auto e = events.rbegin(); e != events.rend(); ++e)
    list.push_back(NameValue(*e));
  return list;
}

}  // namespace

std::string SimulatorModelJson() {
  const std::vector<DrawnEdge> edges = DrawnEdges(DrawOptions{});
  const Numbers numbers = TransitionNumbers(edges);
  PageJson states = PageJson::array();
  ForEachState([&](const ModelNode* node) {
    states.push_back(StateRecord(node, numbers));
  });
  const PageJson model = {
      {"machine", JsonText(Model.FsmName)},
      {"context", JsonText(Model.ContextName)},
      {"version", JsonText(Model.VersionText)},
      {"initial",
       HasInitialState() ? NameValue(InitialStateName()) : PageJson(nullptr)},
      {"members",
       {{"getState", kGetStateMember}, {"setState", kSetStateMember}}},
      {"events", Events()},
      {"states", std::move(states)}};
  return ScriptJson(model);
}
