// The outline: the header items, then each definition of a state with its
// transitions, in text order, so that every range holds only what the text
// holds inside it; the superstate a state is in is told in its detail.
#include "lsp/document_index.h"

namespace {

// The protocol's SymbolKind numbers of the items.
constexpr int kModule = 2, kClass = 5, kEvent = 24;

// A header item's SymbolKind and detail, by the role of its last token.
struct HeaderKind {
  SyntaxRole role;
  int kind;
  const char* detail;
};
constexpr HeaderKind kHeaderKinds[] = {
    {SyntaxRole::kMachineName, 5, "machine"},         // Class
    {SyntaxRole::kContextName, 11, "context"},        // Interface
    {SyntaxRole::kInitialName, 14, "initial state"},  // Constant
    {SyntaxRole::kHeaderName, 1, "header"},           // File
    {SyntaxRole::kVersion, 15, "version"},            // String
};

OutlineItem HeaderItemOf(const DocumentIndex& index, const SyntaxNode& node) {
  OutlineItem item;
  const int first = static_cast<int>(node.first);
  const int last = static_cast<int>(node.last);
  item.range = {index.SpanOf(first).start, index.SpanOf(last).end};
  item.selection = index.SpanOf(last);
  item.name = std::string(index.TokenText(last));
  // A version line's text without the blanks at its end.
  while (!item.name.empty() &&
         (item.name.back() == ' ' || item.name.back() == '\t'))
    item.name.pop_back();
  for (const HeaderKind& kind : kHeaderKinds)
    if (kind.role == index.tokens[last].syntax) {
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
  for (const std::string& action : t.actions) {
    if (!item.detail.empty()) item.detail += ' ';
    item.detail += action;
  }
  item.kind = kEvent;
  item.selection = index.SpanOf(t.eventToken);
  item.range = {item.selection.start, index.SpanOf(t.lastToken).end};
  return item;
}

// The head token of a definition: the first of its tokens that heads it.
int HeadOf(const DocumentIndex& index, const SyntaxNode& definition) {
  const int first = static_cast<int>(definition.first);
  return index.tokens[first].syntax == SyntaxRole::kSuperstateOpen ? first + 1
                                                                   : first;
}

// A definition of a state (from its head to its last token) with the
// transitions the model read in it (transitions[from, to) of the tree);
// none for a head the model did not read.
bool DefinitionItem(const DocumentIndex& index, const SyntaxNode& definition,
                    const std::vector<const SyntaxNode*>& transitions,
                    OutlineItem& item) {
  const int head = HeadOf(index, definition);
  if (index.tokens[head].role != TokenRole::kHead) return false;
  const StateEntry* s = index.StateOf(index.tokens[head].symbol);
  if (s == nullptr) return false;
  item.name = index.symbols[s->symbol].name;
  item.kind = s->superstate ? kModule : kClass;
  item.detail = s->superstate ? "superstate" : "state";
  if (s->parent >= 0)
    item.detail += " in " + index.symbols[index.states[s->parent].symbol].name;
  item.selection = index.SpanOf(head);
  item.range = {index.SpanOf(static_cast<int>(definition.first)).start,
                index.SpanOf(static_cast<int>(definition.last)).end};
  for (const SyntaxNode* t : transitions) {
    const int number = index.transitionOf[t->first];
    if (number >= 0 &&
        index.transitions[number].eventToken == static_cast<int>(t->first))
      item.children.push_back(TransitionItem(index, index.transitions[number]));
  }
  return true;
}

}  // namespace

// The tree's nodes come each after those inside it: the transitions of a
// definition before it, the definitions in text order.
std::vector<OutlineItem> Outline(const DocumentIndex& index) {
  std::vector<OutlineItem> items;
  std::vector<const SyntaxNode*> transitions;  // of the definition to come
  for (const SyntaxNode& node : index.nodes) {
    if (node.kind == SyntaxKind::kHeaderItem) {
      items.push_back(HeaderItemOf(index, node));
    } else if (node.kind == SyntaxKind::kTransition) {
      transitions.push_back(&node);
    } else if (node.kind == SyntaxKind::kStateDefinition) {
      OutlineItem item;
      if (DefinitionItem(index, node, transitions, item))
        items.push_back(std::move(item));
      transitions.clear();
    }
  }
  return items;
}
