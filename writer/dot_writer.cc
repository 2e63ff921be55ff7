#include "writer/dot_writer.h"

#include <vector>

#include "model/model.h"

namespace {

// Node and cluster identifiers of the drawing's own elements hold
// parentheses or blanks, which no name of a description can, so they never
// meet a state's identifier.
constexpr const char* kStartNode = "\"(start)\"";

// text as the inside of a DOT double-quoted string.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string Quoted(const std::string& text) {
  return '"' + Escaped(text) + '"';
}

std::string Anchor(const Name* superstate) {
  return Quoted("(" + superstate->text + ")");
}

std::string Cluster(const Name* superstate) {
  return Quoted("cluster (" + superstate->text + ")");
}

// A state's name with its entry and exit actions, one per line ("\\n" is
// DOT's line break inside a label).
std::string StateLabel(const ModelNode* state) {
  std::string label = Escaped(state->name->text);
  if (const EntryActionOwner* owner = FindEntryActions(state->name)) {
    label += "\\nentry / ";
    for (const EntryActionItem* i = owner->entryActions; i; i = i->next)
      label += Escaped(i->name->text) + (i->next != nullptr ? ", " : "");
  }
  for (const ModelNode* a = state->exitActions; a != nullptr; a = a->next)
    label += "\\nexit / " + Escaped(a->action->text);
  return '"' + label + '"';
}

// "Event / Action1, Action2", or the event alone.
std::string TransitionLabel(const ModelNode* transition) {
  std::string label = transition->event->text;
  if (transition->actions != nullptr) label += " / ";
  for (const ModelNode* a = transition->actions; a != nullptr; a = a->next)
    label += a->action->text + (a->next != nullptr ? ", " : "");
  return Quoted(label);
}

// Whether state is declared inside superstate, at any depth.
bool IsInside(const ModelNode* state, const ModelNode* superstate) {
  while (!(state->kind == NODE_STATE || state->kind == NODE_SUPERSTATE)) {
    state = FindState(state->parent);
    if (state == superstate) return true;
  }
  return false;
}

void OpenCluster(std::string& dot, const ModelNode* superstate,
                 const std::string& indent) {
  dot += indent + "subgraph " + Cluster(superstate->name) + " {\n";
  dot += indent + "  label=" + StateLabel(superstate) + ";\n";
  dot += indent + "  " + Anchor(superstate->name) +
         " [shape=point, style=invis, width=0, label=\"\"];\n";
}

// Nodes and clusters, nested as the superstates are. Iterative: a stack
// holds the record to go on with in each list that is still open.
void WriteStates(std::string& dot) {
  std::vector<const ModelNode*> resume;
  const ModelNode* node = Model.TopStates;
  for (;;) {
    const std::string indent(2 * (resume.size() + 1), ' ');
    if (node == nullptr) {
      if (resume.empty()) return;
      dot += std::string(2 * resume.size(), ' ') + "}\n";
      node = resume.back();
      resume.pop_back();
    } else if (IsSuperstateKind(node->kind)) {
      OpenCluster(dot, node, indent);
      resume.push_back(node->next);
      node = node->children;
    } else {
      dot += indent + Quoted(node->name->text) + " [label=" + StateLabel(node) +
             "];\n";
      node = node->next;
    }
  }
}

// A superstate's transitions leave its cluster's border; a transition into
// the superstate's own inside leaves its anchor, since the border cannot be
// the tail of an edge whose head lies within it.
void WriteTransitions(std::string& dot, const ModelNode* state) {
  const bool fromCluster = IsSuperstateKind(state->kind);
  const std::string tail =
      fromCluster ? Anchor(state->name) : Quoted(state->name->text);
  for (const ModelNode* t = state->transitions; t != nullptr; t = t->next) {
    dot += "  " + tail + " -> " + Quoted(t->name->text) +
           " [label=" + TransitionLabel(t);
    const ModelNode* target = FindState(t->name);
    if (fromCluster && !IsInside(target, state))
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
  WriteStates(dot);
  if (Model.HasInitialState)
    dot += std::string("  ") + kStartNode + " -> " +
           Quoted(Model.InitialStateName->text) + ";\n";
  ForEachStateInPreorder(Model.TopStates, [&dot](const ModelNode* state) {
    WriteTransitions(dot, state);
  });
  return dot + "}\n";
}
