#include "sim/model_json.h"

#include <unordered_map>
#include <vector>

#include "dot/drawing.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/transition_steps.h"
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

// What the transition's function runs, in order: {"kind": "switch",
// "entry", "action" or "exit", "name": the target's or the action's}.
PageJson Steps(const ModelNode* owner, const ModelNode* t) {
  static const char* const kKinds[] = {"switch", "entry", "action", "exit"};
  PageJson steps = PageJson::array();
  ForEachStep(owner, t, [&steps](const TransitionStep& step) {
    steps.push_back(
        {{"kind", kKinds[int(step.kind)]}, {"name", NameValue(step.name)}});
  });
  return steps;
}

PageJson Transition(const ModelNode* owner, const ModelNode* t,
                    const Numbers& numbers) {
  PageJson actions = PageJson::array();
  ForEachAction(t, ActionNames{actions});
  const DrawnTransition& drawn = *numbers.at(t);
  return {{"event", NameValue(EventOf(t))},
          {"target", NameValue(TargetOf(t))},
          {"actions", std::move(actions)},
          {"steps", Steps(owner, t)},
          {"number", drawn.number},
          {"drawing", TransitionDrawingId(drawn.number)},
          {"label", JsonText(drawn.label)}};
}

// For a plain state, the transition each event it does not ignore runs:
// {"event", "number"}, its own first, then its superstates' outwards.
PageJson Takes(const ModelNode* state, const Numbers& numbers) {
  PageJson takes = PageJson::array();
  for (const TakenTransition& taken : TransitionsTaken(state))
    takes.push_back({{"event", NameValue(EventOf(taken.transition))},
                     {"number", numbers.at(taken.transition)->number}});
  return takes;
}

PageJson StateRecord(const ModelNode* node, const Numbers& numbers) {
  const Name* superstate = SuperstateOf(node);
  PageJson exits = PageJson::array();
  ForEachExitAction(node, ActionNames{exits});
  PageJson transitions = PageJson::array();
  ForEachTransition(node, [&](const ModelNode* t) {
    transitions.push_back(Transition(node, t, numbers));
  });
  PageJson record = {
      {"name", NameValue(StateName(node))},
      {"drawing", StateDrawingId(StateName(node))},
      {"superstate", IsSuperstate(node)},
      {"parent", superstate ? NameValue(superstate) : PageJson(nullptr)},
      {"entry", EntryActions(StateName(node))},
      {"entryLabel", JsonText(EntryLabel(StateName(node)))},
      {"exit", std::move(exits)},
      {"transitions", std::move(transitions)}};
  if (IsPlainState(node)) record["takes"] = Takes(node, numbers);
  return record;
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
