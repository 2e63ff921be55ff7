// The call hierarchy among states: a state's callers are the states whose
// transitions enter it, its callees the states its class's transitions
// (TransitionsTaken, inherited ones included) lead to.
#include <string>
#include <vector>

#include "lsp/document_index.h"

namespace {

// Builds the item from the state's first head when the index has an entry with heads. The
// selection is that head's span; the range runs from where that head's definition starts to the
// end of the first definition.
StateItem ItemOf(const DocumentIndex& index, int symbol) {
  const Symbol& s = index.symbols[symbol];
  StateItem item;
  item.name = s.name;
  const StateEntry* state = index.StateOf(symbol);
  // A state with no entry or no head, such as one only used as a target, gets its first token's
  // span as both selection and range, and superstate keeps whatever StateItem starts with.
  if (state == nullptr || state->heads.empty()) {
    item.selection = item.range = index.SpanOf(s.tokens.front());
    return item;
  }
  item.superstate = state->superstate;
  item.selection = index.SpanOf(state->heads.front());
  item.range = {index.SpanOf(index.DefinitionStart(state->heads.front())).start,
                index.SpanOf(state->definitionEnds.front()).end};
  return item;
}

TextSpan SpanOfTransition(const DocumentIndex& index,
                          const TransitionEntry& t) {
  // A transition's span runs from its event token to its last token.
  return {index.SpanOf(t.eventToken).start, index.SpanOf(t.lastToken).end};
}

// Adds a transition to the call of the state symbol, a new one when
// that state has none yet in calls.
void Add(const DocumentIndex& index, std::vector<StateCall>& calls, int symbol,
         const TransitionEntry& t) {
  // Calls are grouped by name with a linear search, so the result keeps the order in which each
  // state was first met.
  const std::string& name = index.symbols[symbol].name;
  for (StateCall& call : calls)
    if (call.state.name == name) {
      call.transitions.push_back(SpanOfTransition(index, t));
      return;
    }
  calls.push_back({ItemOf(index, symbol), {SpanOfTransition(index, t)}});
}

}  // namespace

bool StateItemAt(const DocumentIndex& index, TextPoint at, StateItem& item) {
  // Returns false when no symbol lies at the point or the symbol is not a state.
  const int symbol = index.SymbolAt(at);
  if (symbol < 0 || index.symbols[symbol].kind != SymbolKind::kState)
    return false;
  item = ItemOf(index, symbol);
  return true;
}

bool StateItemNamed(const DocumentIndex& index, std::string_view name,
                    StateItem& item) {
  const int symbol = index.FindSymbol(SymbolKind::kState, name);
  // A name that is no state's gives false and leaves item untouched.
  if (symbol < 0) return false;
  item = ItemOf(index, symbol);
  return true;
}

std::vector<StateCall> IncomingStates(const DocumentIndex& index,
                                      std::string_view name) {
  std::vector<StateCall> calls;
  const int symbol = index.FindSymbol(SymbolKind::kState, name);
  if (symbol < 0) return calls;
  // Skips transitions marked stays; the caller is the state that owns the transition, found
  // through its index into states.
  for (const TransitionEntry& t : index.transitions)
    if (!t.stays && t.target == symbol)
      Add(index, calls, index.states[t.state].symbol, t);
  return calls;
}

std::vector<StateCall> OutgoingStates(const DocumentIndex& index,
                                      std::string_view name) {
  std::vector<StateCall> calls;
  const int symbol = index.FindSymbol(SymbolKind::kState, name);
  const StateEntry* state = symbol < 0 ? nullptr : index.StateOf(symbol);
  if (state == nullptr) return calls;
  // Each entry of takes indexes index.transitions; a staying transition or a negative target adds
  // nothing.
  for (int t : state->takes) {
    const TransitionEntry& transition = index.transitions[t];
    if (!transition.stays && transition.target >= 0)
      Add(index, calls, transition.target, transition);
  }
  return calls;
}
