// The syntax tree of a description, as the grammar's syntax build reads it
// (ReadTokens): each token with what it is in the construct that holds it,
// the constructs themselves (header items, the state list, each state
// definition with its head, entry and exit actions and transitions, the
// braced lists) with the tokens they span, and the comments between the
// tokens. Its places are token indices; the tokens hold the byte offsets.
#pragma once

#include <cstdint>

// The tokens a grammar symbol spans, [first, last], as indices in the
// text's tokens; an empty symbol has last == first - 1.
struct TokenSpan {
  uint32_t first = 0;
  uint32_t last = UINT32_MAX;
};

// The span of a rule of n symbols from those of its first and last symbol
// (for an empty rule, from the symbol before it).
inline TokenSpan SpanOf(TokenSpan first, TokenSpan last, int n) {
  return n ? TokenSpan{first.first, last.last}
           : TokenSpan{first.last + 1, first.last};
}

// What a token is in the construct that holds it.
enum class SyntaxRole : uint8_t {
  kNone,  // never reached by the parse, or the token it stopped at
  // Header items.
  kKeyword,  // FSMName, Context, Initial or Header
  kMachineName,
  kContextName,
  kInitialName,
  kHeaderName,
  kVersion,  // a whole version line
  kStateListOpen,
  kStateListClose,
  // A state head: NAME, NAME ':' NAME, '(' NAME ')', '(' NAME ')' ':' NAME.
  kSuperstateOpen,
  kHead,
  kSuperstateClose,
  kParentColon,
  kParent,
  kEntrySign,  // '<'
  kEntryAction,
  kExitSign,  // '>'
  kExitAction,
  kTransitionsOpen,
  kTransitionsClose,
  // A transition: event, target or '*', its actions; or a lone '*'.
  kEvent,
  kTarget,
  kStay,
  kLoneStar,
  kActionsOpen,
  kAction,
  kActionsClose,
};

enum class SyntaxKind : uint8_t {
  kHeaderItem,  // a keyword and its name, or a version line
  kStateList,   // the braces around the state definitions
  kStateDefinition,
  kStateHead,
  kEntryAction,  // '<' and the name
  kExitAction,   // '>' and the name
  kTransitionList,
  kTransition,
  kActionList,
};

// A construct of the description and the tokens it spans.
struct SyntaxNode {
  uint32_t first;  // token indices, [first, last]
  uint32_t last;
  SyntaxKind kind;
  // False for a state list, state definition or transition that the parse
  // stopped in: it spans the tokens read before the one out of place.
  bool complete;
};

struct TextComment {
  uint32_t begin;  // its bytes in the text: [begin, end), a line
  uint32_t end;    // comment's without its newline
  bool toLineEnd;  // "//" to its newline, not "/*" to "*/"
};
