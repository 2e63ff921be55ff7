// The inlay hints: what else a transition's function runs, from the
// steps the model gives it (ForEachStep), and where a state's inherited
// transitions come from (TransitionsTaken).
#include <algorithm>
#include <string>
#include <vector>

#include "lsp/document_index.h"

namespace {

// The entry and exit actions among a transition's steps, in the order
// they run; "" when there are none.
std::string OtherSteps(const DocumentIndex& index, const TransitionEntry& t) {
  std::string label;
  for (const StepEntry& step : t.steps) {
    if (step.kind != StepKind::kEntry && step.kind != StepKind::kExit) continue;
    label += label.empty() ? "" : ", ";
    label += (step.kind == StepKind::kEntry ? "entry " : "exit ") +
             index.NameOf(step.name);
  }
  return label;
}

// The transitions a state takes from its superstates, with their owners;
// "" when it takes none.
std::string Inherited(const DocumentIndex& index, int state) {
  std::string label;
  for (int t : index.states[state].takes) {
    const TransitionEntry& transition = index.transitions[t];
    if (transition.state == state) continue;
    label += label.empty() ? "inherits " : ", ";
    label += index.symbols[transition.event].name + " from " +
             index.symbols[index.states[transition.state].symbol].name;
  }
  return label;
}

}  // namespace

std::vector<InlayHint> InlayHints(const DocumentIndex& index) {
  std::vector<InlayHint> hints;
  for (const TransitionEntry& t : index.transitions) {
    std::string label = OtherSteps(index, t);
    if (!label.empty())
      hints.push_back({index.SpanOf(t.lastToken).end, std::move(label)});
  }
  for (size_t s = 0; s < index.states.size(); ++s) {
    std::string label = Inherited(index, int(s));
    if (!label.empty() && !index.states[s].heads.empty())
      hints.push_back(
          {index.SpanOf(index.states[s].heads.front()).end, std::move(label)});
  }
  std::stable_sort(hints.begin(), hints.end(),
                   [](const InlayHint& a, const InlayHint& b) {
                     return a.at.line != b.at.line ? a.at.line < b.at.line
                                                   : a.at.byte < b.at.byte;
                   });
  return hints;
}
