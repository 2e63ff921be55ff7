// The index of one description's text: every token with what it stands for
// (read from fsmgen's scanner and the model its reader builds), the states,
// transitions, events and actions with the tokens that name them, and the
// places in the text. Built once by IndexDocument; every language feature
// answers from it, so that a query costs a lookup, never a read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/line_table.h"
#include "lsp/language.h"
#include "model/transition_steps.h"

// What a token is in the description, as far as the model knows it.
enum class TokenRole : uint8_t {
  kNone,           // punctuation, or a name the model did not read
  kKeyword,        // FSMName, Context, Initial, Header
  kVersion,        // a whole version line
  kMachineName,    // after FSMName
  kContextName,    // after Context
  kHeaderName,     // after Header
  kInitialName,    // after Initial: a state
  kHead,           // the name of a state head
  kSuperstateRef,  // the superstate after ':'
  kEvent,          // the event of a transition
  kTarget,         // the target of a transition
  kStay,           // the '*' of a transition that stays
  kEntryAction,    // after '<'
  kExitAction,     // after '>'
  kAction,         // a transition's action
};

enum class SymbolKind : uint8_t { kState, kEvent, kAction };

struct IndexToken {
  uint32_t begin;  // bytes of the scanned text: [begin, end), a version
  uint32_t end;    // line's without its newline
  int code;        // as the scanner returns it
  TokenRole role = TokenRole::kNone;
  int symbol = -1;  // the state, event or action it names
};

// A name of one kind with every token that names it, in text order.
struct Symbol {
  std::string name;
  SymbolKind kind;
  std::vector<int> tokens;
  int state = -1;  // for a state's name: its entry in states, if declared
};

struct StateEntry {
  int symbol;
  bool superstate = false;
  int parent = -1;            // the enclosing superstate, as a state index
  std::vector<int> children;  // states declared in it, in text order
  std::vector<int> heads;     // the head tokens, in text order
  std::vector<int> definitionEnds;        // the last token of each definition
  std::vector<std::string> entryActions;  // in the order they run
  std::vector<std::string> exitActions;   // the ones the model kept
  std::vector<int> transitions;           // in text order
  // The transitions its class runs, one per event it does not leave to
  // the base class (TransitionsTaken).
  std::vector<int> takes;
};

// One step of a transition's function (ForEachStep).
struct StepEntry {
  StepKind kind;
  std::string name;   // the target for the switch, else the action
  std::string whose;  // the target's or the owner's; none for its own actions
};

struct TransitionEntry {
  int state;        // its owner
  int event;        // symbol
  int target;       // symbol of the state it switches to (its own: stays)
  bool stays;       // written '*'
  int eventToken;   // token indices
  int targetToken;  // the target's name or the '*'
  int lastToken;    // the last token of its action part
  std::vector<std::string> actions;  // in text order
  std::vector<StepEntry> steps;      // in the order its function runs them
};

struct HeaderEntry {
  TokenRole role;  // kMachineName ... or kVersion
  int keywordToken;
  int nameToken;  // the name, or the version line itself
};

class DocumentIndex {
 public:
  DocumentIndex() = default;
  DocumentIndex(const DocumentIndex&) = delete;
  DocumentIndex& operator=(const DocumentIndex&) = delete;

  // The text as given and as the scanner reads it (no carriage return,
  // nothing from the first Ctrl-Z on).
  std::string text;
  std::string scanned;
  std::vector<IndexToken> tokens;
  struct Comment {
    TextSpan span;   // on one line
    bool toLineEnd;  // a "//" comment, not a "/* */" one
  };
  std::vector<Comment> comments;
  std::vector<Symbol> symbols;
  // In the model's pre-order: each state before those declared in it,
  // the states of one list newest first.
  std::vector<StateEntry> states;
  std::vector<TransitionEntry> transitions;  // by state, in text order
  std::vector<HeaderEntry> headers;          // in text order
  std::vector<int> topStates;                // in text order
  // For each token, the transition whose event, target or action it is.
  std::vector<int> transitionOf;
  std::vector<int> braceMatch;
  // For each token, the '{' of the innermost block around it; -1 none.
  std::vector<int> enclosingBrace;  // for each '{' or '}' token, its partner
  int stateListOpen = -1;           // token index of the state list's braces
  int stateListClose = -1;
  std::string machineName;
  std::string contextName;
  // The name of the header fsmgen writes for the machine ("" for none).
  std::string generatedHeader;
  std::string initialState;
  // What fsmgen said of the text: its status (0 accepted) and message.
  int status = 0;
  std::string refusal;
  // The first token the model did not read: tokens.size() when it read
  // them all.
  int unread = 0;

  int FindSymbol(SymbolKind kind, std::string_view name) const;
  // The symbol named by the token at `at` (that token in *token when
  // given); -1 when no state, event or action is named there.
  int SymbolAt(TextPoint at, int* token = nullptr) const;
  // The state a symbol names, when the model declared it.
  const StateEntry* StateOf(int symbol) const;
  // The first token of the definition a head token begins: its '(' for a
  // superstate.
  int DefinitionStart(int head) const;
  // The token whose text holds the byte at `at` or ends there; -1 none.
  int TokenAt(TextPoint at) const;
  // The last token that ends at or before `at`; -1 none.
  int TokenBefore(TextPoint at) const;
  // Whether `at` stands inside a comment or a version line, past its
  // first byte.
  bool InCommentOrVersion(TextPoint at) const;
  TextSpan SpanOf(int token) const;
  TextSpan SpanOf(uint32_t begin, uint32_t end) const;
  TextPoint PointOf(uint32_t scannedOffset) const;
  uint32_t OffsetOf(TextPoint at) const;  // in the scanned text
  std::string_view TokenText(int token) const;
  // Offsets in the scanned text and in the text as given.
  uint32_t OriginalOffset(uint32_t scannedOffset) const;

 private:
  friend class IndexBuilder;
  std::unordered_map<std::string, int> byName_[3];
  // The lines of the text as given, and its offsets with and without its
  // carriage returns; it views text, so an index is never copied.
  std::optional<LineTable> lines_;
  uint32_t ScannedOffset(uint32_t originalOffset) const;
};

// IndexDocument runs fsmgen's reader, whose model is global: one index is
// built at a time: whatever runs it holds the server's ReaderLock().

// The text the model is read from: the whole description, for now.
std::string_view ModelText(std::string_view scanned);
