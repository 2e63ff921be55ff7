#include "lsp/document_index.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <unordered_map>

#include "base/input_file.h"
#include "base/run.h"
#include "fmt/pieces.h"
#include "model/model.h"
#include "model/output_file_name.h"
#include "model/transition_steps.h"
#include "reader/grammar.hh"
#include "reader/reader.h"
#include "reader/scanner.h"
#include "reader/text_input.h"
#include "reader/token_stream.h"

std::string_view ModelText(std::string_view scanned) { return scanned; }

int DocumentIndex::FindSymbol(SymbolKind kind, std::string_view name) const {
  const auto& names = byName_[static_cast<int>(kind)];
  const auto found = names.find(std::string(name));
  return found == names.end() ? -1 : found->second;
}

int DocumentIndex::SymbolAt(TextPoint at, int* token) const {
  const int found = TokenAt(at);
  if (token != nullptr) *token = found;
  return found < 0 ? -1 : tokens[found].symbol;
}

const StateEntry* DocumentIndex::StateOf(int symbol) const {
  if (symbol < 0 || symbols[symbol].kind != SymbolKind::kState ||
      symbols[symbol].state < 0)
    return nullptr;
  return &states[symbols[symbol].state];
}

int DocumentIndex::DefinitionStart(int head) const {
  return head > 0 && tokens[head - 1].code == '(' ? head - 1 : head;
}

uint32_t DocumentIndex::OriginalOffset(uint32_t scannedOffset) const {
  return static_cast<uint32_t>(lines_->TextOffset(scannedOffset));
}

uint32_t DocumentIndex::ScannedOffset(uint32_t originalOffset) const {
  return static_cast<uint32_t>(
      std::min(lines_->ScannerOffset(originalOffset), scanned.size()));
}

TextPoint DocumentIndex::PointOf(uint32_t scannedOffset) const {
  const uint32_t offset = OriginalOffset(scannedOffset);
  return {lines_->LineOf(offset),
          static_cast<int>(lines_->Column(offset, ColumnUnit::kBytes))};
}

uint32_t DocumentIndex::OffsetOf(TextPoint at) const {
  if (at.line < 0) return 0;
  if (at.line >= lines_->LineCount())
    return static_cast<uint32_t>(scanned.size());
  return ScannedOffset(static_cast<uint32_t>(lines_->Offset(
      at.line, static_cast<size_t>(std::max(at.byte, 0)), ColumnUnit::kBytes)));
}

TextSpan DocumentIndex::SpanOf(uint32_t begin, uint32_t end) const {
  // The end is one past the last byte: a carriage return behind it stays
  // out of the span.
  TextSpan span{PointOf(begin), PointOf(end > begin ? end - 1 : begin)};
  if (end > begin) ++span.end.byte;
  return span;
}

TextSpan DocumentIndex::SpanOf(int token) const {
  return SpanOf(tokens[token].begin, tokens[token].end);
}

std::string_view DocumentIndex::TokenText(int token) const {
  const IndexToken& t = tokens[token];
  return std::string_view(scanned).substr(t.begin, t.end - t.begin);
}

int DocumentIndex::TokenAt(TextPoint at) const {
  const uint32_t offset = OffsetOf(at);
  // The first token that ends at or after offset.
  const auto it = std::lower_bound(
      tokens.begin(), tokens.end(), offset,
      [](const IndexToken& t, uint32_t o) { return t.end < o; });
  if (it == tokens.end() || it->begin > offset) return -1;
  const int found = static_cast<int>(it - tokens.begin());
  if (it->end != offset) return found;
  // The cursor stands between a token that ends here and maybe one that
  // begins here: the name of the two, else the one that begins here.
  const auto next = it + 1;
  const bool nextHere = next != tokens.end() && next->begin == offset;
  if (nextHere && (next->symbol >= 0 || it->symbol < 0)) return found + 1;
  return found;
}

int DocumentIndex::TokenBefore(TextPoint at) const {
  const uint32_t offset = OffsetOf(at);
  const auto it = std::upper_bound(
      tokens.begin(), tokens.end(), offset,
      [](uint32_t o, const IndexToken& t) { return o < t.end; });
  return static_cast<int>(it - tokens.begin()) - 1;
}

bool DocumentIndex::InCommentOrVersion(TextPoint at) const {
  auto before = [](TextPoint a, TextPoint b) {
    return a.line != b.line ? a.line < b.line : a.byte < b.byte;
  };
  // The last comment that begins before `at`.
  const auto comment = std::lower_bound(
      comments.begin(), comments.end(), at,
      [&](const Comment& c, TextPoint p) { return before(c.span.start, p); });
  // The end of a line comment is still in it, that of a block comment not.
  if (comment != comments.begin()) {
    const Comment& c = *(comment - 1);
    if (before(at, c.span.end) || (c.toLineEnd && !before(c.span.end, at)))
      return true;
  }
  const int token = TokenAt(at);
  return token >= 0 && tokens[token].code == VERSION &&
         tokens[token].begin < OffsetOf(at);
}

// Builds the index of one text: the tokens from the scanner, then what the
// model read of the text, copied out before the next run resets it.
class IndexBuilder {
 public:
  explicit IndexBuilder(DocumentIndex& index) : x_(index) {}

  void Build(std::string_view input) {
    // Offsets are 32 bits wide, as the token stream's are.
    if (input.size() >= UINT32_MAX) {
      x_.status = 2;
      x_.refusal = "description too large to index";
      x_.lines_.emplace(x_.text);
      return;
    }
    x_.text.assign(input.data(), input.size());
    x_.scanned = IsScannedText(input) ? x_.text : ScannedText(input);
    x_.lines_.emplace(x_.text);
    ReadTokenStream();
    MatchBraces();
    ReadModel();
    NameTheRest();
    EndDefinitions();
  }

 private:
  void ReadTokenStream() {
    const TokenStream stream = ReadTokens(x_.scanned, false);
    x_.tokens.reserve(stream.tokens.size());
    // A version line's token holds the newline that ends it; the line is
    // all the index keeps of it.
    for (const TextToken& t : stream.tokens)
      x_.tokens.push_back(
          {t.begin, t.code == VERSION && t.end > t.begin ? t.end - 1 : t.end,
           t.code});
    // After a fatal condition of the scanner the gap behind the last token
    // is no gap: the comments are looked for up to that token only.
    const std::string_view read =
        stream.status == 2
            ? std::string_view(x_.scanned)
                  .substr(0,
                          stream.tokens.empty() ? 0 : stream.tokens.back().end)
            : std::string_view(x_.scanned);
    for (const Piece& piece : SplitPieces(read, stream))
      if (piece.kind == PieceKind::kLineComment ||
          piece.kind == PieceKind::kBlockComment)
        x_.comments.push_back({x_.SpanOf(piece.begin, piece.end),
                               piece.kind == PieceKind::kLineComment});
  }

  void MatchBraces() {
    x_.braceMatch.assign(x_.tokens.size(), -1);
    x_.enclosingBrace.assign(x_.tokens.size(), -1);
    std::vector<int> open;
    for (size_t i = 0; i < x_.tokens.size(); ++i) {
      const int code = x_.tokens[i].code;
      x_.enclosingBrace[i] = open.empty() ? -1 : open.back();
      if (code == '{') {
        if (open.empty() && x_.stateListOpen < 0)
          x_.stateListOpen = static_cast<int>(i);
        open.push_back(static_cast<int>(i));
      } else if (code == '}' && !open.empty()) {
        x_.braceMatch[i] = open.back();
        x_.braceMatch[open.back()] = static_cast<int>(i);
        if (open.back() == x_.stateListOpen && x_.stateListClose < 0)
          x_.stateListClose = static_cast<int>(i);
        open.pop_back();
      }
    }
  }

  // The token at a place the model recorded; -1 when none begins there.
  int TokenAtPos(SourcePos pos) const {
    if (pos.line <= 0 || pos.line > x_.lines_->LineCount()) return -1;
    const uint32_t offset = static_cast<uint32_t>(
        x_.lines_->ScannerOffset(x_.lines_->LineStart(pos.line - 1)) +
        pos.column - 1);
    const auto it = std::lower_bound(
        x_.tokens.begin(), x_.tokens.end(), offset,
        [](const IndexToken& t, uint32_t o) { return t.begin < o; });
    if (it == x_.tokens.end() || it->begin != offset) return -1;
    return static_cast<int>(it - x_.tokens.begin());
  }

  int Symbol(SymbolKind kind, std::string_view name) {
    auto& names = x_.byName_[static_cast<int>(kind)];
    const auto found = names.emplace(std::string(name), 0);
    if (found.second) {
      found.first->second = static_cast<int>(x_.symbols.size());
      x_.symbols.push_back({std::string(name), kind, {}, -1});
    }
    return found.first->second;
  }

  // Gives token its role and, for a name of a state, event or action, its
  // symbol; a token the model placed twice keeps its first role.
  int Mark(int token, TokenRole role, SymbolKind kind) {
    if (token < 0 || x_.tokens[token].role != TokenRole::kNone) return -1;
    IndexToken& t = x_.tokens[token];
    t.role = role;
    t.symbol = Symbol(kind, x_.TokenText(token));
    return t.symbol;
  }
  void MarkPlain(int token, TokenRole role) {
    if (token >= 0 && x_.tokens[token].role == TokenRole::kNone)
      x_.tokens[token].role = role;
  }

  void ReadModel() {
    const std::string_view text = ModelText(x_.scanned);
    Refusal refusal;
    RunSettings settings;
    settings.messages = settings.errors = nullptr;
    settings.keepPlaces = true;
    settings.strayRecorder = [](char) {};
    FILE* in = nullptr;
    try {
      in = OpenText(text);
    } catch (const std::bad_alloc&) {
      x_.status = 2;
      x_.refusal = "out of memory";
      return;
    }
    x_.status = RunDescription(in, settings, &refusal);
    std::fclose(in);
    x_.refusal = refusal.message;
    // Where the reader stopped: the model knows nothing of what follows.
    const int stop = x_.status == 0 ? -1 : TokenAtPos({TokenLine, TokenColumn});
    stopToken_ = stop >= 0 ? stop : static_cast<int>(x_.tokens.size());
    x_.unread = stopToken_;
    CopyHeaders();
    CopyStates();
    // Everything needed is copied: the model's memory goes back now.
    ResetModel();
  }

  void CopyHeaders() {
    x_.machineName = Model.FsmName;
    if (!x_.machineName.empty()) x_.generatedHeader = OutputFileName("h");
    x_.contextName = Model.ContextName;
    if (const Name* initial = InitialStateName())
      x_.initialState = std::string(NameText(initial));
    for (const InitialItem& item : Model.Initials)
      Mark(TokenAtPos(item.pos), TokenRole::kInitialName, SymbolKind::kState);
    // The keywords and the names behind them, as the scanner read them: the
    // model keeps only the last machine and context name.
    const int end = x_.stateListOpen >= 0
                        ? x_.stateListOpen
                        : std::min<int>(stopToken_, x_.tokens.size());
    for (int i = 0; i < end; ++i) {
      const int code = x_.tokens[i].code;
      if (code == VERSION) {
        MarkPlain(i, TokenRole::kVersion);
        x_.headers.push_back({TokenRole::kVersion, i, i});
        continue;
      }
      TokenRole role;
      if (code == FSMNAME)
        role = TokenRole::kMachineName;
      else if (code == CONTEXT)
        role = TokenRole::kContextName;
      else if (code == HEADER)
        role = TokenRole::kHeaderName;
      else if (code == INITIAL)
        role = TokenRole::kInitialName;
      else
        continue;
      MarkPlain(i, TokenRole::kKeyword);
      const int name =
          i + 1 < end && x_.tokens[i + 1].code == NAME ? i + 1 : -1;
      if (name >= 0 && role != TokenRole::kInitialName) MarkPlain(name, role);
      x_.headers.push_back({role, i, name});
    }
  }

  void CopyStates() {
    x_.transitionOf.assign(x_.tokens.size(), -1);
    ForEachState([&](const ModelNode* state) {
      const int index = static_cast<int>(x_.states.size());
      x_.states.emplace_back();
      StateEntry& entry = x_.states.back();
      entry.symbol = Symbol(SymbolKind::kState, NameText(StateName(state)));
      x_.symbols[entry.symbol].state = index;
      entry.superstate = IsSuperstate(state);
      if (const Name* parent = SuperstateOf(state)) {
        const int p = Symbol(SymbolKind::kState, NameText(parent));
        entry.parent = x_.symbols[p].state;
        if (entry.parent >= 0)
          x_.states[entry.parent].children.push_back(index);
      } else {
        x_.topStates.push_back(index);
      }
      const int head = TokenAtPos(PosOf(state));
      Mark(head, TokenRole::kHead, SymbolKind::kState);
      ForEachEntryAction(StateName(state), [&](const EntryActionItem* item) {
        entry.entryActions.emplace_back(NameText(EntryActionName(item)));
        Mark(TokenAtPos(PosOf(item)), TokenRole::kEntryAction,
             SymbolKind::kAction);
      });
      ForEachExitAction(state, [&](const ModelNode* action) {
        entry.exitActions.emplace_back(NameText(ActionName(action)));
        Mark(TokenAtPos(PosOf(action)), TokenRole::kExitAction,
             SymbolKind::kAction);
      });
      std::vector<const ModelNode*> newestFirst;
      ForEachTransition(state,
                        [&](const ModelNode* t) { newestFirst.push_back(t); });
      for (auto t = newestFirst.rbegin(); t != newestFirst.rend(); ++t)
        CopyTransition(index, state, *t);
    });
    size_t state = 0;
    ForEachState([&](const ModelNode* record) {
      for (const TakenTransition& taken : TransitionsTaken(record))
        x_.states[state].takes.push_back(numberOf_.at(taken.transition));
      ++state;
    });
    // The children lists grow at their head in the model: text order is
    // the reverse, and so is the top level's.
    std::reverse(x_.topStates.begin(), x_.topStates.end());
    for (StateEntry& state : x_.states)
      std::reverse(state.children.begin(), state.children.end());
  }

  void CopyTransition(int state, const ModelNode* owner, const ModelNode* t) {
    TransitionEntry entry;
    entry.state = state;
    entry.eventToken = TokenAtPos(PosOf(t));
    entry.event = Symbol(SymbolKind::kEvent, NameText(EventOf(t)));
    entry.target = Symbol(SymbolKind::kState, NameText(TargetOf(t)));
    entry.targetToken = entry.eventToken >= 0 ? entry.eventToken + 1 : -1;
    if (entry.targetToken >= static_cast<int>(x_.tokens.size()))
      entry.targetToken = -1;
    entry.stays =
        entry.targetToken >= 0 && x_.tokens[entry.targetToken].code == '*';
    Mark(entry.eventToken, TokenRole::kEvent, SymbolKind::kEvent);
    if (entry.stays)
      MarkPlain(entry.targetToken, TokenRole::kStay);
    else
      Mark(entry.targetToken, TokenRole::kTarget, SymbolKind::kState);
    entry.lastToken =
        entry.targetToken >= 0 ? entry.targetToken : entry.eventToken;
    ForEachAction(t, [&](const ModelNode* action) {
      entry.actions.emplace_back(NameText(ActionName(action)));
      const int token = TokenAtPos(PosOf(action));
      Mark(token, TokenRole::kAction, SymbolKind::kAction);
      if (token > entry.lastToken) entry.lastToken = token;
    });
    // A braced action list ends at its closing brace.
    const int open = entry.targetToken >= 0 ? entry.targetToken + 1 : -1;
    if (open > 0 && open < static_cast<int>(x_.tokens.size()) &&
        x_.tokens[open].code == '{' && x_.braceMatch[open] > open) {
      int close = open + 1;
      while (close < x_.braceMatch[open] && x_.tokens[close].code == NAME)
        ++close;
      if (close == x_.braceMatch[open]) entry.lastToken = close;
    }
    ForEachStep(owner, t, [&](const TransitionStep& step) {
      entry.steps.push_back(
          {step.kind, std::string(NameText(step.name)),
           step.whose ? std::string(NameText(step.whose)) : std::string()});
    });
    const int number = static_cast<int>(x_.transitions.size());
    numberOf_[t] = number;
    if (entry.eventToken >= 0)
      for (int token = entry.eventToken; token <= entry.lastToken; ++token)
        x_.transitionOf[token] = number;
    x_.states[state].transitions.push_back(number);
    x_.transitions.push_back(std::move(entry));
  }

  // The names the model read but placed only once: the heads of a state
  // defined again, the superstate after ':', the exit actions that a later
  // definition dropped; each known by the token before it.
  void NameTheRest() {
    if (x_.stateListOpen < 0) return;
    const int end =
        std::min<int>(stopToken_ + 1, x_.stateListClose >= 0
                                          ? x_.stateListClose
                                          : static_cast<int>(x_.tokens.size()));
    for (int i = x_.stateListOpen + 1; i < end; ++i) {
      const IndexToken& t = x_.tokens[i];
      if (t.code != NAME || t.role != TokenRole::kNone) continue;
      const int before = x_.tokens[i - 1].code;
      if (before == ':')
        Mark(i, TokenRole::kSuperstateRef, SymbolKind::kState);
      else if (before == '>')
        Mark(i, TokenRole::kExitAction, SymbolKind::kAction);
      else if (before == '<')
        Mark(i, TokenRole::kEntryAction, SymbolKind::kAction);
      else if (i < stopToken_ &&
               x_.StateOf(x_.FindSymbol(SymbolKind::kState, x_.TokenText(i))))
        Mark(i, TokenRole::kHead, SymbolKind::kState);
    }
    for (size_t i = 0; i < x_.tokens.size(); ++i)
      if (x_.tokens[i].symbol >= 0)
        x_.symbols[x_.tokens[i].symbol].tokens.push_back(static_cast<int>(i));
  }

  // Each head's definition runs to the token before the next head (its
  // '(' for a superstate), or to the one before the state list's '}'.
  void EndDefinitions() {
    std::vector<int> heads;
    for (size_t i = 0; i < x_.tokens.size(); ++i)
      if (x_.tokens[i].role == TokenRole::kHead)
        heads.push_back(static_cast<int>(i));
    const int last =
        x_.stateListClose >= 0
            ? x_.stateListClose - 1
            : std::min(stopToken_, static_cast<int>(x_.tokens.size()) - 1);
    for (size_t h = 0; h < heads.size(); ++h) {
      int end = last;
      if (h + 1 < heads.size()) end = x_.DefinitionStart(heads[h + 1]) - 1;
      StateEntry* state = StateOfToken(heads[h]);
      if (state == nullptr) continue;
      state->heads.push_back(heads[h]);
      state->definitionEnds.push_back(std::max(end, heads[h]));
    }
  }

  StateEntry* StateOfToken(int token) {
    const int symbol = x_.tokens[token].symbol;
    if (symbol < 0 || x_.symbols[symbol].state < 0) return nullptr;
    return &x_.states[x_.symbols[symbol].state];
  }

  DocumentIndex& x_;
  // Each transition record's place in x_.transitions.
  std::unordered_map<const ModelNode*, int> numberOf_;
  int stopToken_ = 0;
};

std::shared_ptr<const DocumentIndex> IndexDocument(std::string_view text) {
  auto index = std::make_shared<DocumentIndex>();
  IndexBuilder(*index).Build(text);
  return index;
}
