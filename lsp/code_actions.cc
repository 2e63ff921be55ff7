/*
 * Turns the checker's findings that a requested byte range meets into quick-fix code actions.
 * QuickFixes maps each finding's place to byte offsets and skips findings outside the range. For
 * each remaining finding it takes the plain fixes of the state warnings from StateFixes, then
 * builds one action from the finding's own fix-its. StateFixes resolves the warning's names to
 * state entries. It offers their deletion when DeletedAlone allows it, with Deletions widening
 * each definition to whole lines, and an Initial item when the header has none.
 */
#include "lsp/code_actions.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "lsp/diagnostics.h"
#include "lsp/protocol_values.h"

namespace {

// Only the first fix-it names the action: empty text is a removal and an empty replaced span an
// insertion, so replacing "Open" by "Opened" gives "Replace 'Open' with 'Opened'".
std::string Title(const FixIt& fix, std::string_view replaced) {
  if (fix.text.empty()) return "Remove '" + std::string(replaced) + "'";
  if (replaced.empty()) return "Insert '" + fix.text + "'";
  return "Replace '" + std::string(replaced) + "' with '" + fix.text + "'";
}

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// The state entries of names, none when one is not a declared state.
std::vector<const StateEntry*> StatesNamed(
    const DocumentIndex& index, const std::vector<std::string>& names) {
  std::vector<const StateEntry*> states;
  for (const std::string& name : names) {
    const StateEntry* state =
        index.StateOf(index.FindSymbol(SymbolKind::kState, name));
    // A single unknown name drops the whole set, so no fix covers only part of a warning's states.
    if (state == nullptr) return {};
    states.push_back(state);
  }
  return states;
}

// Whether deleting the definitions of states leaves every name declared:
// no transition of another state (a superstate's included) and no
// Initial item names one of them.
bool DeletedAlone(const DocumentIndex& index,
                  const std::vector<const StateEntry*>& states) {
  const auto among = [&](int symbol) {
    return std::any_of(states.begin(), states.end(), [&](const StateEntry* s) {
      return s->symbol == symbol;
    });
  };
  // A state the Initial item names cannot go, since the item would then name nothing.
  if (among(index.FindSymbol(SymbolKind::kState, index.initialState)))
    return false;
  for (const TransitionEntry& t : index.transitions)
    if (among(t.target) && !among(index.states[t.state].symbol)) return false;
  return true;
}

// The bytes [begin, end) of text widened to its whole lines when nothing
// but blanks stands beside them there.
void WholeLines(std::string_view text, size_t& begin, size_t& end) {
  size_t from = begin, to = end;
  while (from > 0 && (text[from - 1] == ' ' || text[from - 1] == '\t')) --from;
  while (to < text.size() &&
         (text[to] == ' ' || text[to] == '\t' || text[to] == '\r'))
    ++to;
  if ((from == 0 || text[from - 1] == '\n') &&
      (to == text.size() || text[to] == '\n')) {
    begin = from;
    // The newline after the span is taken too, so the line disappears entirely; at the end of a
    // text without a final newline there is none to take.
    end = to < text.size() ? to + 1 : to;
  }
}

// The edits that delete every definition of states.
Json Deletions(const DocumentIndex& index, const LineIndex& lines,
               const std::vector<const StateEntry*>& states,
               Encoding encoding) {
  std::vector<std::pair<size_t, size_t>> spans;
  for (const StateEntry* state : states)
    for (size_t k = 0; k < state->heads.size(); ++k) {
      // Token offsets are in the scanned text; OriginalOffset maps them back to the document's
      // bytes, which the edits address.
      size_t begin = index.OriginalOffset(
          index.tokens[index.DefinitionStart(state->heads[k])].begin);
      size_t end =
          index.OriginalOffset(index.tokens[state->definitionEnds[k]].end);
      WholeLines(lines.text(), begin, end);
      spans.emplace_back(begin, end);
    }
  // Sorting puts the edits in text order, whatever the order of the states and their heads.
  std::sort(spans.begin(), spans.end());
  Json edits = Json::array();
  for (const auto& [begin, end] : spans)
    edits.push_back(EditJson(lines, begin, end, "", encoding));
  return edits;
}

// "Initial <name>" before the state list's '{': on a line of its own when
// the '{' begins its line.
Json InitialItemEdit(const DocumentIndex& index, const LineIndex& lines,
                     const std::string& name, Encoding encoding) {
  size_t at = index.OriginalOffset(index.tokens[index.stateListOpen].begin);
  const std::string_view text = lines.text();
  size_t lineStart = at;
  while (lineStart > 0 &&
         (text[lineStart - 1] == ' ' || text[lineStart - 1] == '\t'))
    --lineStart;
  // When the '{' begins its line, the item goes at that line's start followed by a newline;
  // otherwise "Initial A " goes right before the '{', as in "Context C Initial A {".
  const bool ownLine = lineStart == 0 || text[lineStart - 1] == '\n';
  if (ownLine) at = lineStart;
  return Json::array({EditJson(
      lines, at, at, "Initial " + name + (ownLine ? "\n" : " "), encoding)});
}

// The plain fixes of a warning about states, each as its title and edits.
std::vector<std::pair<std::string, Json>> StateFixes(const Finding& finding,
                                                     const DocumentIndex& index,
                                                     const LineIndex& lines,
                                                     Encoding encoding) {
  std::vector<std::pair<std::string, Json>> fixes;
  if (finding.kind != FindingKind::kUnenteredState &&
      finding.kind != FindingKind::kUnreachableStates)
    return fixes;
  const std::vector<const StateEntry*> states =
      StatesNamed(index, finding.names);
  if (states.empty()) return fixes;
  if (DeletedAlone(index, states)) {
    std::string title = "Delete state";
    if (states.size() > 1) title += "s";
    // One name gives "Delete state 'B'", two give "Delete states 'B' and 'C'", and three give
    // "'A', 'B' and 'C'".
    for (size_t i = 0; i < finding.names.size(); ++i)
      title += std::string(i == 0                          ? " "
                           : i + 1 == finding.names.size() ? " and "
                                                           : ", ") +
               Quoted(finding.names[i]);
    fixes.emplace_back(title, Deletions(index, lines, states, encoding));
  }
  const bool hasInitial = std::any_of(
      index.headers.begin(), index.headers.end(),
      [](const HeaderEntry& h) { return h.role == TokenRole::kInitialName; });
  // The initial-state fix is offered only for an unentered state, only when no header item has the
  // initial-name role, only when a state-list '{' exists to insert before, and never for a
  // superstate.
  if (finding.kind == FindingKind::kUnenteredState && !hasInitial &&
      index.stateListOpen >= 0 && !states.front()->superstate)
    fixes.emplace_back(
        "Make " + Quoted(finding.names.front()) + " the initial state",
        InitialItemEdit(index, lines, finding.names.front(), encoding));
  return fixes;
}

Json Action(const std::string& title, const Finding& finding,
            const std::string& uri, const LineIndex& lines, Encoding encoding,
            Json edits, bool preferred) {
  // The action carries the finding's diagnostic so the client links it to the warning it fixes.
  return {{"title", title},
          {"kind", "quickfix"},
          {"isPreferred", preferred},
          {"diagnostics",
           Json::array({DiagnosticJson(finding, uri, lines, encoding)})},
          {"edit", {{"changes", {{uri, std::move(edits)}}}}}};
}

}  // namespace

Json QuickFixes(const std::string& uri, const std::vector<Finding>& findings,
                const DocumentIndex& index, const LineIndex& lines,
                size_t begin, size_t end, Encoding encoding) {
  Json actions = Json::array();
  for (const Finding& finding : findings) {
    const auto [start, stop] = PlaceOffsets(lines, finding.pos, finding.length);
    // Only a finding wholly outside the range is skipped; touching ends count, so an empty range
    // at a diagnostic's edge still meets it.
    if (stop < begin || start > end) continue;
    for (auto& [title, edits] : StateFixes(finding, index, lines, encoding))
      actions.push_back(Action(title, finding, uri, lines, encoding,
                               std::move(edits), false));
    if (finding.fixIts.empty()) continue;
    Json edits = Json::array();
    std::string title;
    for (const FixIt& fix : finding.fixIts) {
      const auto [from, to] = PlaceOffsets(lines, fix.pos, fix.length);
      edits.push_back(EditJson(lines, from, to, fix.text, encoding));
      if (title.empty())
        title = Title(fix, lines.text().substr(from, to - from));
    }
    // Every fix-it is applied, but only the first shows in the title, so the suffix tells the user
    // the title is not the whole edit.
    if (finding.fixIts.size() > 1) title += " (and more)";
    // Fix-it actions are marked preferred and state fixes are not, so a client applying preferred
    // fixes takes the checker's own.
    actions.push_back(
        Action(title, finding, uri, lines, encoding, std::move(edits), true));
  }
  return actions;
}
