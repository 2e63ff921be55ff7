#include "dot/drawing.h"

#include <algorithm>
#include <map>
#include <utility>

const char kSuperstateEntryNote[] =
    "never runs: no transition can enter a superstate";

namespace {

std::string Joined(const ModelNode* first) {
  std::string text;
  for (const ModelNode* a = first; a != nullptr; a = a->next) {
    text += NameText(a->action);
    if (a->next != nullptr) text += ", ";
  }
  return text;
}

}  // namespace

std::string TransitionLabel(const ModelNode* owner, const ModelNode* transition,
                            const DrawOptions& options) {
  std::string label(NameText(transition->event));
  if (!options.actions) return label;
  const std::string actions = Joined(transition->actions);
  const std::string exits = Joined(owner->exitActions);
  if (!actions.empty() || !exits.empty()) label += " / " + actions;
  if (!actions.empty() && !exits.empty()) label += "; ";
  if (!exits.empty()) label += "exit " + exits;
  return label;
}

std::string EntryLabel(const Name* record) {
  const EntryActionOwner* owner = FindEntryActions(record);
  if (owner == nullptr) return "";
  std::string label = "entry / ";
  for (const EntryActionItem* i = owner->entryActions; i; i = i->next)
    label += std::string(NameText(i->name)) + (i->next != nullptr ? ", " : "");
  return label;
}

std::vector<DrawnEdge> DrawnEdges(const DrawOptions& options) {
  std::vector<DrawnEdge> edges;
  // (record, target) -> its edge; names are interned, so the target's Name
  // identifies it.
  std::map<std::pair<const ModelNode*, const Name*>, size_t> index;
  size_t number = 0;
  ForEachStateInPreorder(Model.TopStates, [&](const ModelNode* owner) {
    for (const ModelNode* t = owner->transitions; t != nullptr; t = t->next) {
      const auto [at, added] =
          index.try_emplace({owner, t->name}, edges.size());
      if (added) edges.push_back(DrawnEdge{owner, t->name, {}});
      edges[at->second].transitions.push_back(
          DrawnTransition{number++, TransitionLabel(owner, t, options)});
    }
  });
  // Lists grow at their head; a label reads best in the order written.
  for (DrawnEdge& edge : edges)
    std::reverse(edge.transitions.begin(), edge.transitions.end());
  return edges;
}
