// The outline: the header items, then each definition of a state with its
// transitions, in text order, so that every range holds only what the text
// holds inside it; the superstate a state is in is told in its detail.
#include <algorithm>

#include "lsp/document_index.h"

namespace {

// The protocol's SymbolKind numbers of the items.
constexpr int kModule = 2, kClass = 5, kEvent = 24;

// A header item's SymbolKind and detail, by the role of its name.
struct HeaderKind {
  TokenRole role;
  int kind;
  const char* detail;
};
constexpr HeaderKind kHeaderKinds[] = {
    {TokenRole::kMachineName, 5, "machine"},         // Class
    {TokenRole::kContextName, 11, "context"},        // Interface
    {TokenRole::kInitialName, 14, "initial state"},  // Constant
    {TokenRole::kHeaderName, 1, "header"},           // File
    {TokenRole::kVersion, 15, "version"},            // String
};

bool Precedes(TextPoint a, TextPoint b) {
  return a.line != b.line ? a.line < b.line : a.byte < b.byte;
}

OutlineItem HeaderItemOf(const DocumentIndex& index, const HeaderEntry& h) {
  OutlineItem item;
  const int last = h.nameToken >= 0 ? h.nameToken : h.keywordToken;
  item.range = {index.SpanOf(h.keywordToken).start, index.SpanOf(last).end};
  item.selection = index.SpanOf(last);
  item.name = std::string(index.TokenText(last));
  // A version line's text without the blanks at its end.
  while (!item.name.empty() &&
         (item.name.back() == ' ' || item.name.back() == '\t'))
    item.name.pop_back();
  for (const HeaderKind& kind : kHeaderKinds)
    if (kind.role == h.role) {
      item.kind = kind.kind;
      item.detail = kind.detail;
    }
  return item;
}

OutlineItem TransitionItem(const DocumentIndex& index,
                           const TransitionEntry& t) {
  OutlineItem item;
  const std::string& event = index.symbols[t.event].name;
  item.name = t.stays ? event + " (stays)"
                      : event + " -> " + index.symbols[t.target].name;
  for (const std::string& action : t.actions)
    item.detail += (item.detail.empty() ? "" : " ") + action;
  item.kind = kEvent;
  item.selection = index.SpanOf(t.eventToken);
  item.range = {item.selection.start, index.SpanOf(t.lastToken).end};
  return item;
}

// A definition of a state (from its head to its last token) with its
// transitions; a state defined twice has an item for each definition.
OutlineItem DefinitionItem(const DocumentIndex& index, const StateEntry& s,
                           size_t definition) {
  OutlineItem item;
  item.name = index.symbols[s.symbol].name;
  item.kind = s.superstate ? kModule : kClass;
  item.detail = s.superstate ? "superstate" : "state";
  if (s.parent >= 0)
    item.detail += " in " + index.symbols[index.states[s.parent].symbol].name;
  const int first = index.DefinitionStart(s.heads[definition]);
  const int last = s.definitionEnds[definition];
  item.selection = index.SpanOf(s.heads[definition]);
  item.range = {index.SpanOf(first).start, index.SpanOf(last).end};
  for (int t : s.transitions) {
    const TransitionEntry& transition = index.transitions[t];
    if (transition.eventToken >= first && transition.eventToken <= last)
      item.children.push_back(TransitionItem(index, transition));
  }
  return item;
}

}  // namespace

std::vector<OutlineItem> Outline(const DocumentIndex& index) {
  std::vector<OutlineItem> items;
  for (const HeaderEntry& header : index.headers)
    items.push_back(HeaderItemOf(index, header));
  // The states' definitions in text order: none lies inside another in
  // the text, where a state names its superstate after ':'.
  std::vector<OutlineItem> states;
  for (const StateEntry& state : index.states)
    for (size_t d = 0; d < state.heads.size(); ++d)
      states.push_back(DefinitionItem(index, state, d));
  std::sort(states.begin(), states.end(),
            [](const OutlineItem& a, const OutlineItem& b) {
              return Precedes(a.range.start, b.range.start);
            });
  for (OutlineItem& item : states) items.push_back(std::move(item));
  return items;
}
