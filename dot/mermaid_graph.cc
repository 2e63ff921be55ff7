#include "dot/mermaid_graph.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dot/graph_text.h"
#include "model/model.h"

namespace {

// Words that Mermaid's state diagrams read as keywords in any letter case,
// with those it reads as keywords in some positions.
constexpr std::string_view kKeywords[] = {
    "accdescr", "acctitle", "as",        "class", "classdef",
    "click",    "default",  "direction", "end",   "hide_empty_description",
    "left",     "note",     "of",        "right", "scale",
    "state",    "style"};

bool IsBare(std::string_view name) {
  if (name.find('.') != std::string_view::npos) return false;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return std::find(std::begin(kKeywords), std::end(kKeywords), lower) ==
         std::end(kKeywords);
}

// A state's identifier in the diagram: its name where Mermaid takes it,
// else "_N", which no name can be (names begin with a letter).
class Identifiers {
 public:
  const std::string& Of(const Name* name) {
    auto [at, added] = ids_.try_emplace(name);
    if (added)
      at->second = IsBare(NameText(name)) ? std::string(NameText(name))
                                          : "_" + std::to_string(++aliases_);
    return at->second;
  }

 private:
  std::unordered_map<const Name*, std::string> ids_;
  size_t aliases_ = 0;
};

// Text after a colon (a label, a description, a note): every character
// but letters, digits, blanks and the label's own ". , /" as an entity
// code, which Mermaid writes back as the character.
std::string LabelText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '.' ||
        c == ',' || c == '/' || c == '_')
      out += c;
    else
      out += "#" + std::to_string(static_cast<unsigned char>(c)) + ";";
  }
  return out;
}

std::string Indent(size_t level) {
  return std::string(2 * std::min<size_t>(level, 16), ' ');
}

// A box: its identifier alone, or "state "Name<br/>entry / A" as Id" for
// one shown through an alias or with a second line (its entry actions, or
// that it is a superstate without states). Mermaid would show a description
// in place of the name, so the lines go in the box's own text.
void Declare(GraphText& out, Identifiers& ids, const ModelNode* state,
             size_t level, const DrawOptions& options) {
  const Name* name = StateName(state);
  const std::string& id = ids.Of(name);
  std::string second;
  if (IsSuperstate(state)) {
    second = "superstate without states";
    const std::string entry = options.actions ? EntryLabel(name) : "";
    if (!entry.empty()) second += "<br/>" + LabelText(entry) + " (never runs)";
  } else if (options.actions) {
    second = LabelText(EntryLabel(name));
  }
  if (id == NameText(name) && second.empty()) {
    out += Indent(level) + id + "\n";
    return;
  }
  out += Indent(level) + "state \"" + std::string(NameText(name)) +
         (second.empty() ? "" : "<br/>" + second) + "\" as " + id + "\n";
}

// A composite state's entry actions, in a note beside it: they never run.
void Note(GraphText& out, Identifiers& ids, const ModelNode* superstate,
          size_t level, const DrawOptions& options) {
  const Name* name = StateName(superstate);
  const std::string entry = options.actions ? EntryLabel(name) : "";
  if (!entry.empty())
    out += Indent(level) + "note right of " + ids.Of(name) + " : " +
           LabelText(entry) + " (never runs)\n";
}

// The states, a composite state per superstate that holds any (Mermaid
// draws no empty composite: such a superstate is a plain box).
void WriteStates(GraphText& out, Identifiers& ids, const DrawOptions& options) {
  WalkStates(
      [&](const ModelNode* node, size_t depth) {
        const size_t level = depth + 1;
        if (!IsSuperstate(node) || !HasStates(node))
          return Declare(out, ids, node, level, options);
        const Name* name = StateName(node);
        const std::string& id = ids.Of(name);
        out += Indent(level) + "state ";
        if (id != NameText(name))
          out += "\"" + std::string(NameText(name)) + "\" as ";
        out += id + " {\n";
      },
      [&](const ModelNode* closed, size_t depth) {
        if (!HasStates(closed)) return;
        out += Indent(depth + 1) + "}\n";
        Note(out, ids, closed, depth + 1, options);
      });
}

// A transition's line of its edge's label: with a run's coverage, the times
// it was taken, and "never taken" on an edge none of whose transitions was
// (Mermaid's state diagrams draw no dashed transition).
std::string TransitionLine(const DrawnTransition& t, bool edgeTaken,
                           const DrawOptions& options) {
  std::string line = LabelText(t.label);
  if (options.coverageCounts == nullptr) return line;
  line += " #215;" + std::to_string(TakenCount(options, t.transition));
  return edgeTaken ? line : line + " never taken";
}

// With a run's coverage, the plain states never entered greyed.
void GreyNeverEntered(GraphText& out, Identifiers& ids,
                      const DrawOptions& options) {
  if (options.neverEntered == nullptr || options.neverEntered->empty()) return;
  out += "  classDef neverEntered fill:#eaeef2,color:#8c959f,stroke:#8c959f\n";
  ForEachState([&](const ModelNode* state) {
    if (NeverEntered(options, state))
      out += "  class " + ids.Of(StateName(state)) + " neverEntered\n";
  });
}

}  // namespace

void WriteMermaidGraph(const DrawOptions& options, GraphText& out) {
  if (!Model.FsmName.empty())
    out += "---\ntitle: " + LabelText(Model.FsmName) + "\n---\n";
  out += "stateDiagram-v2\n";
  if (options.leftToRight) out += "  direction LR\n";
  Identifiers ids;
  WriteStates(out, ids, options);
  if (HasInitialState())
    out += "  [*] --> " + ids.Of(InitialStateName()) + "\n";
  ForEachDrawnEdge(options, [&](const DrawnEdge& edge) {
    out += "  " + ids.Of(StateName(edge.owner)) + " --> " +
           ids.Of(edge.target) + " : ";
    const bool taken = EdgeTaken(options, edge);
    for (const DrawnTransition& t : edge.transitions)
      out += (&t == &edge.transitions.front() ? "" : "<br/>") +
             TransitionLine(t, taken, options);
    out += "\n";
  });
  GreyNeverEntered(out, ids, options);
}
