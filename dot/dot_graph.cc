#include "dot/dot_graph.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/escape_quotes.h"
#include "model/model.h"

namespace {

// Node and cluster identifiers of the drawing's own elements hold
// parentheses or blanks, which no name of a description can, so they never
// meet a state's identifier.
constexpr const char* kStartNode = "\"start point\"";

std::string Quoted(std::string_view text) {
  return '"' + EscapeQuotes(text) + '"';
}

std::string Anchor(const Name* superstate) {
  return Quoted("(" + std::string(NameText(superstate)) + ")");
}

std::string Cluster(const Name* superstate) {
  return Quoted("cluster (" + std::string(NameText(superstate)) + ")");
}

// A state's name with its entry and exit actions, one per line ("\\n" is
// DOT's line break inside a label).
std::string StateLabel(const ModelNode* state) {
  std::string label = EscapeQuotes(NameText(state->name));
  if (const EntryActionOwner* owner = FindEntryActions(state->name)) {
    label += "\\nentry / ";
    for (const EntryActionItem* i = owner->entryActions; i; i = i->next)
      label +=
          EscapeQuotes(NameText(i->name)) + (i->next != nullptr ? ", " : "");
  }
  for (const ModelNode* a = state->exitActions; a != nullptr; a = a->next)
    label += "\\nexit / " + EscapeQuotes(NameText(a->action));
  return '"' + label + '"';
}

// "Event / Action1, Action2", or the event alone.
std::string TransitionLabel(const ModelNode* transition) {
  std::string label(NameText(transition->event));
  if (transition->actions != nullptr) label += " / ";
  for (const ModelNode* a = transition->actions; a != nullptr; a = a->next) {
    label += NameText(a->action);
    if (a->next != nullptr) label += ", ";
  }
  return Quoted(label);
}

// Where a record stands in the pre-order of all records: its own number
// and, for a superstate, the number of the last record nested in it.
struct Span {
  size_t first;
  size_t last;
};
using Spans = std::unordered_map<const ModelNode*, Span>;

// Whether state is declared inside superstate, at any depth.
bool IsInside(const Spans& spans, const ModelNode* state,
              const ModelNode* superstate) {
  const size_t at = spans.at(state).first;
  const Span& around = spans.at(superstate);
  return around.first < at && at <= around.last;
}

// Nesting deeper than this is not indented further, so that the text stays
// linear in the size of the description.
constexpr size_t kMaxIndentLevel = 16;

std::string Indent(size_t level) {
  return std::string(2 * std::min(level, kMaxIndentLevel), ' ');
}

void OpenCluster(std::string& dot, const ModelNode* superstate, size_t level) {
  dot += Indent(level) + "subgraph " + Cluster(superstate->name) + " {\n";
  dot += Indent(level + 1) + "label=" + StateLabel(superstate) + ";\n";
  dot += Indent(level + 1) + Anchor(superstate->name) +
         " [shape=point, style=invis, width=0, label=\"\"];\n";
}

// Nodes and clusters, nested as the superstates are, numbering the records
// in pre-order on the way. Iterative: a stack holds the superstates whose
// clusters are open.
Spans WriteStates(std::string& dot) {
  Spans spans;
  size_t count = 0;  // records numbered so far
  std::vector<const ModelNode*> open;
  const ModelNode* node = Model.TopStates;
  for (;;) {
    if (node == nullptr) {
      if (open.empty()) return spans;
      const ModelNode* closed = open.back();
      open.pop_back();
      spans[closed].last = count - 1;
      dot += Indent(open.size() + 1) + "}\n";
      node = closed->next;
      continue;
    }
    spans[node] = Span{count, count};
    ++count;
    if (IsSuperstateKind(node->kind)) {
      OpenCluster(dot, node, open.size() + 1);
      open.push_back(node);
      node = node->children;
    } else {
      dot += Indent(open.size() + 1) + Quoted(NameText(node->name)) +
             " [label=" + StateLabel(node) + "];\n";
      node = node->next;
    }
  }
}

// A superstate's transitions leave its cluster's border; a transition into
// the superstate's own inside leaves its anchor, since the border cannot be
// the tail of an edge whose head lies within it.
void WriteTransitions(std::string& dot, const Spans& spans,
                      const ModelNode* state) {
  const bool fromCluster = IsSuperstateKind(state->kind);
  const std::string tail =
      fromCluster ? Anchor(state->name) : Quoted(NameText(state->name));
  for (const ModelNode* t = state->transitions; t != nullptr; t = t->next) {
    dot += "  " + tail + " -> " + Quoted(NameText(t->name)) +
           " [label=" + TransitionLabel(t);
    if (fromCluster && !IsInside(spans, FindState(t->name), state))
      dot += ", ltail=" + Cluster(state->name);
    dot += "];\n";
  }
}

}  // namespace

std::string DotGraph() {
  std::string dot = "digraph " + Quoted(Model.FsmName) + " {\n";
  dot += "  compound=true;\n";
  dot += "  label=" + Quoted(Model.FsmName) + ";\n";
  dot += "  labelloc=t;\n";
  dot += "  node [shape=box, style=rounded];\n";
  dot += "  edge [fontsize=10];\n";
  if (Model.HasInitialState)
    dot += std::string("  ") + kStartNode +
           " [shape=point, width=0.15, label=\"\"];\n";
  const Spans spans = WriteStates(dot);
  if (Model.HasInitialState)
    dot += std::string("  ") + kStartNode + " -> " +
           Quoted(NameText(Model.InitialStateName)) + ";\n";
  ForEachStateInPreorder(Model.TopStates, [&](const ModelNode* state) {
    WriteTransitions(dot, spans, state);
  });
  return dot + "}\n";
}
