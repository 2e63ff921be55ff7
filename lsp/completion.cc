// Completion: what the grammar takes at the cursor, told by the token
// before it (and the one before that when the cursor ends a word): the
// header keywords before the state list, superstates after ':', plain
// states and '*' after an event, actions where an action goes, the events
// already used where a transition begins.
#include "lsp/document_index.h"
#include "reader/grammar.hh"
#include "reader/keywords.h"

namespace {

// The protocol's CompletionItemKind numbers.
constexpr int kMethod = 2, kClass = 7, kKeyword = 14, kEvent = 23,
              kOperator = 24;

// What the grammar takes next; a name there is what it stands for.
enum class Expect {
  kNothing,
  kHeader,
  kState,       // a head
  kPlainState,  // Initial's
  kSuperstate,
  kTarget,  // a plain state or '*'
  kAction,
  kEvent,
};

bool IsActionBlock(const DocumentIndex& index, int brace) {
  if (brace <= 0) return false;
  const TokenRole before = index.tokens[brace - 1].role;
  return before == TokenRole::kTarget || before == TokenRole::kStay;
}

// What may follow a transition's last action: another transition in a
// transition list, else a head. block is the '{' around the action.
Expect AfterTransition(const DocumentIndex& index, int block) {
  return block == index.stateListOpen || block < 0 ? Expect::kState
                                                   : Expect::kEvent;
}

// What may follow a name that stood where `expected` was expected.
Expect AfterName(const DocumentIndex& index, int name, Expect expected) {
  switch (expected) {
    case Expect::kEvent:
      return Expect::kTarget;
    case Expect::kTarget:
      return Expect::kAction;
    case Expect::kAction: {
      const int block = index.enclosingBrace[name];
      return IsActionBlock(index, block) ? Expect::kAction
                                         : AfterTransition(index, block);
    }
    case Expect::kState:
    case Expect::kSuperstate:
      return Expect::kEvent;
    default:
      return Expect::kNothing;
  }
}

// What may follow the token `before` in the state list, as far as its
// role or its code tell.
Expect AfterKnown(const DocumentIndex& index, int before) {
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
  if (t.code == ':' || t.code == '(') return Expect::kSuperstate;
  if (t.code == '<' || t.code == '>') return Expect::kAction;
  if (t.code == ')') return Expect::kEvent;
  if (t.code == '{') {
    if (before == index.stateListOpen) return Expect::kState;
    return IsActionBlock(index, before) ? Expect::kAction : Expect::kEvent;
  }
  int block = index.enclosingBrace[before];
  if (t.role == TokenRole::kAction && IsActionBlock(index, block))
    return Expect::kAction;
  // A closing brace ends what its '{' began.
  if (t.code == '}' && index.braceMatch[before] >= 0)
    block = index.enclosingBrace[index.braceMatch[before]];
  if (t.role == TokenRole::kAction || t.code == '}' || t.code == '*')
    return AfterTransition(index, block);
  return Expect::kNothing;
}

// The same for any token: the names that the model did not read (behind
// a refusal or a syntax error) are taken for what the grammar expected
// where they stand, from the last token it knows.
Expect AfterInStateList(const DocumentIndex& index, int before) {
  int first = before;
  while (first > index.stateListOpen && index.tokens[first].code == NAME &&
         index.tokens[first].role == TokenRole::kNone)
    --first;
  Expect expect = AfterKnown(index, first);
  for (int name = first + 1; name <= before; ++name)
    expect = AfterName(index, name, expect);
  return expect;
}

Expect ExpectedAfter(const DocumentIndex& index, int before) {
  if (index.stateListOpen < 0 || before < index.stateListOpen) {
    if (before < 0) return Expect::kHeader;
    const int code = index.tokens[before].code;
    if (code == INITIAL) return Expect::kPlainState;
    if (code == FSMNAME || code == CONTEXT || code == HEADER)
      return Expect::kNothing;
    return Expect::kHeader;
  }
  if (index.stateListClose >= 0 && before >= index.stateListClose)
    return Expect::kNothing;
  return AfterInStateList(index, before);
}

bool StateFits(const StateEntry& state, Expect expect) {
  switch (expect) {
    case Expect::kState:
      return true;
    case Expect::kSuperstate:
      return state.superstate;
    case Expect::kTarget:
    case Expect::kPlainState:
      return !state.superstate;
    default:
      return false;
  }
}

// The names of the kind expected, in the order they first appear; the
// token being typed (typed) names nothing yet.
void AddSymbols(const DocumentIndex& index, Expect expect, int typed,
                std::vector<CompletionEntry>& entries) {
  for (const Symbol& symbol : index.symbols) {
    if (symbol.tokens.empty() ||
        (symbol.tokens.size() == 1 && symbol.tokens[0] == typed))
      continue;
    if (symbol.kind == SymbolKind::kState && symbol.state >= 0) {
      const StateEntry& state = index.states[symbol.state];
      if (StateFits(state, expect))
        entries.push_back(
            {symbol.name, kClass, state.superstate ? "superstate" : "state"});
    } else if (symbol.kind == SymbolKind::kEvent && expect == Expect::kEvent) {
      entries.push_back({symbol.name, kEvent, "event"});
    } else if (symbol.kind == SymbolKind::kAction &&
               expect == Expect::kAction) {
      entries.push_back({symbol.name, kMethod, "action"});
    }
  }
}

// The text with the names on the cursor's line from its last brace before
// the cursor on blanked out, and the braces that line leaves open closed at
// its end: what the line is being typed into, read as if the line were not
// there yet.
std::string WithoutTypedLine(const DocumentIndex& index, TextPoint at) {
  std::string text(index.text);
  const uint32_t cursor = index.OffsetOf(at);
  int first = index.TokenBefore({at.line, 0}) + 1;
  int open = 0;
  for (int t = first; t < static_cast<int>(index.tokens.size()); ++t) {
    const IndexToken& token = index.tokens[t];
    if (index.PointOf(token.begin).line != at.line) break;
    if (token.code == '{' || token.code == '}') {
      open += token.code == '{' ? 1 : -1;
      if (token.begin < cursor) first = t + 1;
    }
  }
  for (int t = first; t < static_cast<int>(index.tokens.size()); ++t) {
    const IndexToken& token = index.tokens[t];
    if (index.PointOf(token.begin).line != at.line) break;
    if (token.code == NAME)
      for (uint32_t b = token.begin; b < token.end; ++b)
        text[index.OriginalOffset(b)] = ' ';
  }
  size_t lineEnd = text.find('\n', index.OriginalOffset(cursor));
  if (lineEnd == std::string::npos) lineEnd = text.size();
  if (open > 0) text.insert(lineEnd, std::string(open, '}'));
  return text;
}

bool IsWord(int code) {
  return code == NAME || code == FSMNAME || code == CONTEXT ||
         code == INITIAL || code == HEADER;
}

}  // namespace

std::vector<CompletionEntry> Completions(const DocumentIndex& index,
                                         TextPoint at) {
  std::vector<CompletionEntry> entries;
  if (index.InCommentOrVersion(at)) return entries;
  int before = index.TokenBefore(at);
  // A word the cursor ends is the word being completed.
  int typed = -1;
  if (before >= 0 && index.tokens[before].end == index.OffsetOf(at) &&
      IsWord(index.tokens[before].code))
    typed = before--;
  const Expect expect = ExpectedAfter(index, before);
  if (expect == Expect::kHeader) {
    for (const KeywordSpelling& keyword : kKeywordSpellings)
      if (keyword.preferred)
        entries.push_back({std::string(keyword.text), kKeyword, "header item"});
    return entries;
  }
  if (expect == Expect::kTarget) entries.push_back({"*", kOperator, "stays"});
  // A text the reader stops in knows only the names before the stop, and
  // those behind the cursor may be misread: the names come from the text
  // without the line being typed when fsmgen accepts that.
  if (index.status != 0) {
    const auto whole = IndexDocument(WithoutTypedLine(index, at));
    if (whole->status == 0) {
      AddSymbols(*whole, expect, -1, entries);
      return entries;
    }
  }
  AddSymbols(index, expect, typed, entries);
  return entries;
}
