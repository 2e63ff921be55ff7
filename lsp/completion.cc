// Completion: what the grammar takes at the cursor, told by the token
// before it (and the one before that when the cursor ends a word): the
// header keywords before the state list, superstates after ':', plain
// states and '*' after an event, actions where an action goes, the events
// already used where a transition begins.
#include "lsp/document_index.h"
#include "reader/grammar.hh"

namespace {

// The protocol's CompletionItemKind numbers.
enum : int {
  kMethod = 2,
  kClass = 7,
  kKeyword = 14,
  kEvent = 23,
  kOperator = 24
};

enum class Expect {
  kNothing,
  kHeader,
  kState,
  kSuperstate,
  kTarget,
  kAction,
  kEvent
};

bool IsActionBlock(const DocumentIndex& index, int brace) {
  if (brace <= 0) return false;
  const TokenRole before = index.tokens[brace - 1].role;
  return before == TokenRole::kTarget || before == TokenRole::kStay;
}

// What may follow the token `before`, in the state list.
Expect AfterInStateList(const DocumentIndex& index, int before) {
  const IndexToken& t = index.tokens[before];
  switch (t.role) {
    case TokenRole::kEvent:
      return Expect::kTarget;
    case TokenRole::kTarget:
    case TokenRole::kStay:
      return Expect::kAction;
    case TokenRole::kHead:
    case TokenRole::kSuperstateRef:
    case TokenRole::kEntryAction:
    case TokenRole::kExitAction:
      return Expect::kEvent;
    default:
      break;
  }
  if (t.code == ':') return Expect::kSuperstate;
  if (t.code == '<' || t.code == '>') return Expect::kAction;
  if (t.code == ')') return Expect::kEvent;
  if (t.code == '(') return Expect::kSuperstate;
  if (t.code == '{') {
    if (before == index.stateListOpen) return Expect::kState;
    return IsActionBlock(index, before) ? Expect::kAction : Expect::kEvent;
  }
  // The end of a transition: another one in a transition list, else a head.
  int block = index.enclosingBrace[before];
  if (t.role == TokenRole::kAction && IsActionBlock(index, block))
    return Expect::kAction;
  if (t.code == '}' && block >= 0 && index.braceMatch[before] >= 0)
    block = index.enclosingBrace[index.braceMatch[before]];
  if (t.role == TokenRole::kAction || t.code == '}' || t.code == '*')
    return block == index.stateListOpen || block < 0 ? Expect::kState
                                                     : Expect::kEvent;
  return Expect::kNothing;
}

Expect ExpectedAfter(const DocumentIndex& index, int before) {
  if (index.stateListOpen < 0 || before < index.stateListOpen) {
    if (before < 0) return Expect::kHeader;
    const int code = index.tokens[before].code;
    if (code == INITIAL) return Expect::kState;
    if (code == FSMNAME || code == CONTEXT || code == HEADER)
      return Expect::kNothing;
    return Expect::kHeader;
  }
  if (index.stateListClose >= 0 && before >= index.stateListClose)
    return Expect::kNothing;
  return AfterInStateList(index, before);
}

void AddSymbols(const DocumentIndex& index, Expect expect,
                std::vector<CompletionEntry>& entries) {
  for (const Symbol& symbol : index.symbols) {
    if (symbol.tokens.empty()) continue;
    switch (symbol.kind) {
      case SymbolKind::kState: {
        const StateEntry* s =
            index.StateOf(index.FindSymbol(SymbolKind::kState, symbol.name));
        if (s == nullptr) break;
        const bool fits = expect == Expect::kState ||
                          (expect == Expect::kSuperstate && s->superstate) ||
                          (expect == Expect::kTarget && !s->superstate);
        if (fits)
          entries.push_back(
              {symbol.name, kClass, s->superstate ? "superstate" : "state"});
        break;
      }
      case SymbolKind::kEvent:
        if (expect == Expect::kEvent)
          entries.push_back({symbol.name, kEvent, "event"});
        break;
      case SymbolKind::kAction:
        if (expect == Expect::kAction)
          entries.push_back({symbol.name, kMethod, "action"});
        break;
    }
  }
}

}  // namespace

std::vector<CompletionEntry> Completions(const DocumentIndex& index,
                                         TextPoint at) {
  std::vector<CompletionEntry> entries;
  int before = index.TokenBefore(at);
  // A name the cursor ends is the word being completed.
  if (before >= 0 && index.tokens[before].end == index.OffsetOf(at) &&
      (index.tokens[before].code == NAME ||
       index.tokens[before].code == FSMNAME ||
       index.tokens[before].code == CONTEXT ||
       index.tokens[before].code == INITIAL ||
       index.tokens[before].code == HEADER))
    --before;
  const Expect expect = ExpectedAfter(index, before);
  if (expect == Expect::kHeader) {
    for (const char* keyword :
         {"FSMName", "Context", "Initial", "Header", "Version"})
      entries.push_back({keyword, kKeyword, "header item"});
    return entries;
  }
  if (expect == Expect::kTarget) entries.push_back({"*", kOperator, "stays"});
  AddSymbols(index, expect, entries);
  return entries;
}
