#include "dot/drawing.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/transition_steps.h"

namespace {

// Appends a name to a list of names separated by commas.
void Join(std::string& names, const Name* name) {
  if (!names.empty()) names += ", ";
  names += NameText(name);
}

}  // namespace

std::string TransitionLabel(const ModelNode* owner, const ModelNode* transition,
                            const DrawOptions& options) {
  std::string label(NameText(EventOf(transition)));
  if (!options.actions) return label;
  std::string actions, exits;
  ForEachStep(owner, transition, [&](const TransitionStep& step) {
    if (step.kind == StepKind::kAction) Join(actions, step.name);
    if (step.kind == StepKind::kExit) Join(exits, step.name);
  });
  if (!actions.empty() || !exits.empty()) label += " / " + actions;
  if (!actions.empty() && !exits.empty()) label += "; ";
  if (!exits.empty()) label += "exit " + exits;
  return label;
}

std::string EntryLabel(const Name* record) {
  std::string names;
  ForEachEntryAction(record, [&](const EntryActionItem* i) {
    Join(names, EntryActionName(i));
  });
  return names.empty() ? "" : "entry / " + names;
}

std::string StateDrawingId(const Name* state) {
  return "state-" + std::string(NameText(state));
}

std::string TransitionDrawingId(size_t number) {
  return "t" + std::to_string(number);
}

// A record's transitions all lie in its own list, so its edges are made
// and drawn before the next record's: the edges of the model follow each
// other by record, each record's in the order of its first transition.
void ForEachDrawnEdge(const DrawOptions& options,
                      const std::function<void(DrawnEdge&)>& draw) {
  std::vector<DrawnEdge> edges;  // the current record's
  // target -> its edge in edges; names are interned, so the target's Name
  // identifies it.
  std::unordered_map<const Name*, size_t> index;
  size_t number = 0;
  ForEachState([&](const ModelNode* owner) {
    edges.clear();
    index.clear();
    ForEachTransition(owner, [&](const ModelNode* t) {
      const auto [at, added] = index.try_emplace(TargetOf(t), edges.size());
      if (added) edges.push_back(DrawnEdge{owner, TargetOf(t), {}});
      edges[at->second].transitions.push_back(
          DrawnTransition{t, number++, TransitionLabel(owner, t, options)});
    });
    // Lists grow at their head; a label reads best in the order written.
    for (DrawnEdge& edge : edges) {
      std::reverse(edge.transitions.begin(), edge.transitions.end());
      draw(edge);
    }
  });
}

size_t CountDrawnEdges() {
  size_t count = 0;
  std::unordered_set<const Name*> targets;  // of the current record
  ForEachState([&](const ModelNode* owner) {
    targets.clear();
    ForEachTransition(owner, [&](const ModelNode* t) {
      count += targets.insert(TargetOf(t)).second ? 1 : 0;
    });
  });
  return count;
}

std::vector<DrawnEdge> DrawnEdges(const DrawOptions& options) {
  std::vector<DrawnEdge> edges;
  ForEachDrawnEdge(options,
                   [&](DrawnEdge& edge) { edges.push_back(std::move(edge)); });
  return edges;
}
