// The code lenses: on each head of a state, in text order, the transitions
// that lead to it, counted from the index's transitions.
#include <algorithm>
#include <string>
#include <vector>

#include "lsp/document_index.h"

std::vector<Lens> CodeLenses(const DocumentIndex& index) {
  std::vector<int> leading(index.symbols.size(), 0);
  for (const TransitionEntry& t : index.transitions)
    if (!t.stays && t.target >= 0) ++leading[t.target];
  std::vector<Lens> lenses;
  for (const StateEntry& state : index.states) {
    const int count = leading[state.symbol];
    const std::string title =
        std::to_string(count) +
        (count == 1 ? " transition leads here" : " transitions lead here");
    for (int head : state.heads) lenses.push_back({index.SpanOf(head), title});
  }
  std::sort(lenses.begin(), lenses.end(), [](const Lens& a, const Lens& b) {
    return a.span.start.line != b.span.start.line
               ? a.span.start.line < b.span.start.line
               : a.span.start.byte < b.span.start.byte;
  });
  return lenses;
}
