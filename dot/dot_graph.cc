#include "dot/dot_graph.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/escape_html.h"
#include "base/escape_quotes.h"
#include "dot/drawing.h"
#include "dot/graph_text.h"
#include "model/model.h"

namespace {

// Node and cluster identifiers of the drawing's own elements hold
// parentheses or blanks, which no name of a description can, so they never
// meet a state's identifier.
constexpr const char* kStartNode = "\"start point\"";
constexpr const char* kFont = "\"Helvetica,Arial,sans-serif\"";

// How a run's coverage marks an edge none of whose transitions was taken,
// and a plain state never entered.
constexpr const char* kNeverTaken =
    "style=dashed, color=\"#cf222e\", fontcolor=\"#cf222e\"";
constexpr const char* kNeverEntered =
    "style=\"rounded,filled\", fillcolor=\"#eaeef2\", color=\"#8c959f\", "
    "fontcolor=\"#8c959f\"";

// The most edges of a drawing that Graphviz ranks in its older way (see
// DotGraph).
constexpr size_t kMaxCompactEdges = 100;

// Graphviz's scanner reads a quoted or HTML-like string in one token and
// refuses one longer than its 16 KiB buffer. A longer text is written in
// pieces of at most this many bytes: quoted strings joined by DOT's '+',
// or HTML-like text split over elements of the same markup.
constexpr size_t kMaxDotPiece = 8000;

// Where a piece of text that begins at start ends: at most max bytes on,
// and neither inside a UTF-8 sequence nor between a backslash and the
// character it escapes.
size_t PieceEnd(std::string_view text, size_t start, size_t max) {
  size_t end = start + max;
  if (end >= text.size()) return text.size();
  while (end > start + 1 &&
         (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;  // coverage: unreachable, a label holds ASCII names alone
  size_t backslashes = 0;
  while (end - backslashes > start && text[end - 1 - backslashes] == '\\')
    ++backslashes;
  if (backslashes % 2 == 1 && end - 1 > start) --end;
  return end;
}

// The pieces of text, each at most max bytes long (see PieceEnd).
std::vector<std::string_view> Pieces(std::string_view text, size_t max) {
  std::vector<std::string_view> pieces;
  size_t at = 0;
  do {
    const size_t end = PieceEnd(text, at, max);
    pieces.push_back(text.substr(at, end - at));
    at = end;
  } while (at < text.size());
  return pieces;
}

// escaped, the content of a DOT string with its quotes and backslashes
// escaped, as one quoted string, or several joined by '+' when it is long.
std::string DotString(std::string_view escaped) {
  std::string out;
  for (std::string_view piece : Pieces(escaped, kMaxDotPiece))
    out += (out.empty() ? "\"" : " + \"") + std::string(piece) + '"';
  return out;
}

std::string Quoted(std::string_view text) {
  return DotString(EscapeQuotes(text));
}

std::string Anchor(const Name* superstate) {
  return Quoted("(" + std::string(NameText(superstate)) + ")");
}

std::string Cluster(const Name* superstate) {
  return Quoted("cluster (" + std::string(NameText(superstate)) + ")");
}

// "in S" for a record declared in the superstate S, in a drawing without
// clusters; else empty.
std::string Enclosing(const ModelNode* record, bool clustered) {
  const Name* superstate = SuperstateOf(record);
  if (clustered || superstate == nullptr) return "";
  return "in " + std::string(NameText(superstate));
}

// A plain state's name, with its entry actions on a line of their own
// ("\\n" is DOT's line break inside a label), and, without clusters, its
// superstate on the last line. Its exit action is drawn on its transitions.
std::string StateLabel(const ModelNode* state, const DrawOptions& options,
                       bool clustered) {
  std::string label = EscapeQuotes(NameText(StateName(state)));
  const std::string entry = options.actions ? EntryLabel(StateName(state)) : "";
  if (!entry.empty()) label += "\\n" + EscapeQuotes(entry);
  const std::string in = Enclosing(state, clustered);
  if (!in.empty()) label += "\\n" + EscapeQuotes(in);
  return DotString(label);
}

// A superstate's name; its entry actions struck through and greyed, since
// they never run; without clusters, its own superstate on the last line.
std::string ClusterLabel(const ModelNode* superstate,
                         const DrawOptions& options, bool clustered) {
  const Name* name = StateName(superstate);
  const std::string entry = options.actions ? EntryLabel(name) : "";
  const std::string in = Enclosing(superstate, clustered);
  if (entry.empty() && in.empty()) return Quoted(NameText(name));
  // A character becomes at most 6 of HTML text ("&quot;").
  std::string struck;
  for (std::string_view piece : Pieces(entry, kMaxDotPiece / 6))
    struck += "<S>" + EscapeHtml(piece) + "</S>";
  std::string label = "<" + EscapeHtml(NameText(name));
  if (!entry.empty())
    label += "<BR/><FONT COLOR=\"#6e7781\">" + struck + " (never runs)</FONT>";
  if (!in.empty()) label += "<BR/>" + EscapeHtml(in);
  return label + ">";
}

// "class=..." naming a record's node or cluster by its drawing id.
std::string StateClass(const ModelNode* state) {
  return "class=" + DotString(StateDrawingId(StateName(state)));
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

void OpenCluster(GraphText& dot, const ModelNode* superstate, size_t level,
                 const DrawOptions& options) {
  dot += Indent(level) + "subgraph " + Cluster(StateName(superstate)) + " {\n";
  dot += Indent(level + 1) +
         "label=" + ClusterLabel(superstate, options, true) + ";\n";
  if (options.drawingIds)
    dot += Indent(level + 1) + StateClass(superstate) + ";\n";
  dot += Indent(level + 1) + Anchor(StateName(superstate)) +
         " [shape=point, style=invis, width=0, label=\"\"];\n";
}

// A plain state's node.
void WriteState(GraphText& dot, const ModelNode* state, size_t level,
                const DrawOptions& options, bool clustered) {
  dot +=
      Indent(level) + Quoted(NameText(StateName(state))) +
      " [label=" + StateLabel(state, options, clustered) +
      (NeverEntered(options, state) ? std::string(", ") + kNeverEntered : "") +
      (options.drawingIds ? ", " + StateClass(state) : "") + "];\n";
}

// In a drawing without clusters, a superstate is a dashed box under its
// anchor's name, which its transitions leave.
void WriteSuperstateNode(GraphText& dot, const ModelNode* superstate,
                         const DrawOptions& options) {
  dot += "  " + Anchor(StateName(superstate)) +
         " [style=\"rounded,dashed\", label=" +
         ClusterLabel(superstate, options, false) +
         (options.drawingIds ? ", " + StateClass(superstate) : "") + "];\n";
}

// Nodes and clusters, nested as the superstates are (or, without clusters,
// every record a node of its own), numbering the records in pre-order on
// the way.
Spans WriteStates(GraphText& dot, const DrawOptions& options, bool clustered) {
  Spans spans;
  size_t count = 0;  // records numbered so far
  WalkStates(
      [&](const ModelNode* node, size_t depth) {
        spans[node] = Span{count, count};
        ++count;
        if (!IsSuperstate(node))
          WriteState(dot, node, clustered ? depth + 1 : 1, options, clustered);
        else if (clustered)
          OpenCluster(dot, node, depth + 1, options);
        else
          WriteSuperstateNode(dot, node, options);
      },
      [&](const ModelNode* closed, size_t depth) {
        spans[closed].last = count - 1;
        if (clustered) dot += Indent(depth + 1) + "}\n";
      });
  return spans;
}

// A transition's line of its edge's label, with the times it was taken
// when the drawing shows a coverage.
std::string LineOf(const DrawnTransition& t, const DrawOptions& options) {
  if (options.coverageCounts == nullptr) return t.label;
  return t.label + " \u00d7" +
         std::to_string(TakenCount(options, t.transition));
}

// One line per transition: a single one centred, several left-aligned ("\l"
// ends a left-aligned line), so that each starts with its event.
std::string EdgeLabel(const DrawnEdge& edge, const DrawOptions& options) {
  if (edge.transitions.size() == 1)
    return Quoted(LineOf(edge.transitions.front(), options));
  std::string label;
  for (const DrawnTransition& t : edge.transitions)
    label += EscapeQuotes(LineOf(t, options)) + "\\l";
  return DotString(label);
}

std::string TransitionClasses(const DrawnEdge& edge) {
  std::string classes;
  for (const DrawnTransition& t : edge.transitions)
    classes += (classes.empty() ? "" : " ") + TransitionDrawingId(t.number);
  return classes;
}

// A superstate's transitions leave its cluster's border; a transition into
// the superstate's own inside leaves its anchor, since the border cannot be
// the tail of an edge whose head lies within it.
void WriteEdge(GraphText& dot, const Spans& spans, const DrawnEdge& edge,
               const DrawOptions& options, bool clustered) {
  const ModelNode* owner = edge.owner;
  const Name* ownerName = StateName(owner);
  const bool fromCluster = IsSuperstate(owner);
  dot += "  " +
         (fromCluster ? Anchor(ownerName) : Quoted(NameText(ownerName))) +
         " -> " + Quoted(NameText(edge.target)) +
         " [label=" + EdgeLabel(edge, options);
  if (options.coverageCounts != nullptr && !EdgeTaken(options, edge))
    dot += std::string(", ") + kNeverTaken;
  if (clustered && fromCluster &&
      !IsInside(spans, FindState(edge.target), owner))
    dot += ", ltail=" + Cluster(ownerName);
  if (options.drawingIds)
    dot += ", class=" + DotString(TransitionClasses(edge));
  dot += "];\n";
}

}  // namespace

void WriteDotGraph(const DrawOptions& options, GraphText& dot) {
  dot += "digraph " + Quoted(Model.FsmName) + " {\n";
  dot += "  compound=true;\n";
  // Counted first: the edges themselves are made and written one record
  // at a time, at the end.
  const size_t edgeCount = CountDrawnEdges();
  // Graphviz's older ranking draws a small machine more compactly, but
  // fails on some machines with superstates from about 200 edges on, and
  // on most of a few hundred; its newer one copes with clusters.
  if (edgeCount > kMaxCompactEdges) dot += "  newrank=true;\n";
  // A larger drawing in ranks would take Graphviz minutes. Its spring
  // model with clusters crashes now and then from a few hundred edges on
  // and takes minutes at thousands; its other spring model, without
  // clusters, draws the states as boxes, each naming its superstate, in
  // seconds.
  const bool clustered = edgeCount <= kMaxRankedEdges;
  if (!clustered) dot += "  layout=sfdp;\n  overlap=prism;\n";
  dot +=
      std::string("  rankdir=") + (options.leftToRight ? "LR" : "TB") + ";\n";
  dot += "  label=" + Quoted(Model.FsmName) + ";\n";
  dot += "  labelloc=t;\n";
  // One font and one size for states and transitions alike, so that
  // neither drowns the other.
  dot += std::string("  fontname=") + kFont + ";\n";
  dot += std::string("  node [shape=box, style=rounded, fontname=") + kFont +
         ", fontsize=12];\n";
  dot += std::string("  edge [fontname=") + kFont + ", fontsize=12];\n";
  if (HasInitialState())
    dot += std::string("  ") + kStartNode +
           " [shape=point, width=0.15, label=\"\"];\n";
  const Spans spans = WriteStates(dot, options, clustered);
  if (HasInitialState())
    dot += std::string("  ") + kStartNode + " -> " +
           Quoted(NameText(InitialStateName())) + ";\n";
  ForEachDrawnEdge(options, [&](const DrawnEdge& edge) {
    WriteEdge(dot, spans, edge, options, clustered);
  });
  dot += "}\n";
}

std::string DotGraph(const DrawOptions& options) {
  GraphText dot;
  WriteDotGraph(options, dot);
  return dot.Take();
}
