// Completion: what the grammar takes at the cursor, from the tokens the
// syntax parse expects there, and every name of that kind in the document:
// the header keywords before the state list, superstates after ':' and
// '(', plain states and '*' after an event, actions where an action goes,
// the events where a transition begins, the states where a head does.
#include <optional>

#include "lsp/document_index.h"
#include "reader/grammar.hh"
#include "reader/keywords.h"
#include "reader/token_stream.h"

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

// What a name stands for where the parse expected these tokens after the
// token last (-1 for none): the tokens that may go with a name there tell
// the grammar's place, and where a name alone may follow, the token before.
Expect NameExpected(const std::vector<int>& expected, int last) {
  const auto takes = [&](int code) {
    for (int e : expected)
      if (e == code) return true;
    return false;
  };
  if (!takes(NAME)) return takes(FSMNAME) ? Expect::kHeader : Expect::kNothing;
  if (takes('(')) return Expect::kState;  // a head may begin here
  if (takes('*'))                         // a transition, or the target of one
    return takes('}') || takes('{') ? Expect::kEvent : Expect::kTarget;
  if (takes('{') || takes('}')) return Expect::kAction;  // after a target
  switch (last) {
    case ':':
    case '(':
      return Expect::kSuperstate;
    case '<':
    case '>':
      return Expect::kAction;
    case INITIAL:
      return Expect::kPlainState;
    default:
      return Expect::kNothing;  // the name of a machine, context or header
  }
}

// What the grammar expects after the scanned text `before` (read as the
// state list holds it when inStateList is set); nullopt when the text does
// not read up to its end.
std::optional<Expect> ExpectedAfter(std::string_view before, bool inStateList) {
  const std::string text =
      inStateList ? "{ " + std::string(before) : std::string(before);
  const TokenStream stream = ReadTokens(text, true, false);
  if (stream.status == 0) return Expect::kNothing;
  if (stream.status != 1 || !stream.endRead) return std::nullopt;
  const int last = stream.tokens.empty() ? -1 : stream.tokens.back().code;
  return NameExpected(stream.expected, last);
}

// The token from which the state definition under way at `end` is read:
// the first of the last definition the tree holds that begins before it,
// else the one after the state list's '{'.
int DefinitionBefore(const DocumentIndex& index, uint32_t end) {
  int start = index.stateListOpen + 1;
  for (const SyntaxNode& node : index.nodes)
    if (node.kind == SyntaxKind::kStateDefinition &&
        index.tokens[node.first].begin < end)
      start = static_cast<int>(node.first);
  return start;
}

// A place to read on from behind an error of the text before `end`: the
// last token inside the state list's braces that begins its line and may
// begin a definition; -1 for none.
int RestartBefore(const DocumentIndex& index, int before) {
  for (int t = before; t > index.stateListOpen + 1; --t) {
    const IndexToken& token = index.tokens[t];
    if (index.enclosingBrace[t] == index.stateListOpen &&
        (token.code == NAME || token.code == '(') &&
        index.PointOf(index.tokens[t - 1].end).line <
            index.PointOf(token.begin).line)
      return t;
  }
  return -1;
}

// What the grammar takes at offset end of the scanned text, where the
// token `before` is the last one before it.
Expect ExpectedAt(const DocumentIndex& index, uint32_t end, int before) {
  const std::string_view text = index.scanned;
  if (index.stateListOpen < 0 || before < index.stateListOpen)
    return ExpectedAfter(text.substr(0, end), false).value_or(Expect::kNothing);
  if (index.stateListClose >= 0 && before >= index.stateListClose)
    return Expect::kNothing;
  const auto from = [&](int token) {
    const uint32_t begin = token <= before ? index.tokens[token].begin : end;
    return ExpectedAfter(text.substr(begin, end - begin), true);
  };
  std::optional<Expect> expect = from(DefinitionBefore(index, end));
  if (!expect) {
    // An error before the cursor: read on from the line after it where a
    // definition may begin.
    const int restart = RestartBefore(index, before);
    if (restart >= 0) expect = from(restart);
  }
  return expect.value_or(Expect::kNothing);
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
  const uint32_t end =
      typed >= 0 ? index.tokens[typed].begin : index.OffsetOf(at);
  const Expect expect = ExpectedAt(index, end, before);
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
