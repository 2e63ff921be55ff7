// The outline: the header items, then the states nested as in the machine,
// each with its transitions and the states declared in it.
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

// Outlines deeper than this are flattened there: the protocol's clients,
// and the destructor of an item, walk the tree recursively.
constexpr int kMaxDepth = 32;

void SortChildren(OutlineItem& item) {
  std::stable_sort(item.children.begin(), item.children.end(),
                   [](const OutlineItem& a, const OutlineItem& b) {
                     return Precedes(a.range.start, b.range.start);
                   });
}

// A state's item with its transitions; its states come later.
OutlineItem StateItem(const DocumentIndex& index, const StateEntry& s) {
  OutlineItem item;
  item.name = index.symbols[s.symbol].name;
  item.kind = s.superstate ? kModule : kClass;
  item.detail = s.superstate ? "superstate" : "state";
  if (s.parent >= 0)
    item.detail += " in " + index.symbols[index.states[s.parent].symbol].name;
  for (int t : s.transitions)
    if (index.transitions[t].eventToken >= 0)
      item.children.push_back(TransitionItem(index, index.transitions[t]));
  if (!s.heads.empty()) {
    item.selection = index.SpanOf(s.heads.front());
    item.range = {index.SpanOf(index.DefinitionStart(s.heads.front())).start,
                  index.SpanOf(s.definitionEnds.back()).end};
  }
  return item;
}

// Its range holds every definition and every child's.
void Enclose(OutlineItem& item) {
  SortChildren(item);
  for (const OutlineItem& child : item.children)
    if (Precedes(item.range.end, child.range.end))
      item.range.end = child.range.end;
}

}  // namespace

std::vector<OutlineItem> Outline(const DocumentIndex& index) {
  std::vector<OutlineItem> items;
  for (const HeaderEntry& header : index.headers)
    items.push_back(HeaderItemOf(index, header));
  // The states are in pre-order: each one's states follow it, so built
  // from the last to the first, an item's states are complete before it.
  const size_t count = index.states.size();
  std::vector<int> depth(count, 0), holder(count, -1);
  for (size_t i = 0; i < count; ++i) {
    const int parent = index.states[i].parent;
    if (parent < 0) continue;
    depth[i] = depth[parent] + 1;
    holder[i] = depth[parent] < kMaxDepth ? parent : holder[parent];
  }
  std::vector<OutlineItem> built(count);
  std::vector<OutlineItem> top;
  for (size_t i = count; i-- > 0;) {
    OutlineItem& item = built[i];
    OutlineItem own = StateItem(index, index.states[i]);
    for (OutlineItem& child : item.children)
      own.children.push_back(std::move(child));
    Enclose(own);
    if (own.name.empty() || index.states[i].heads.empty()) continue;
    if (holder[i] >= 0)
      built[holder[i]].children.push_back(std::move(own));
    else
      top.push_back(std::move(own));
  }
  std::stable_sort(top.begin(), top.end(),
                   [](const OutlineItem& a, const OutlineItem& b) {
                     return Precedes(a.range.start, b.range.start);
                   });
  for (OutlineItem& item : top) items.push_back(std::move(item));
  return items;
}
