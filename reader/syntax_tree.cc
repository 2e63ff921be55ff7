// The syntax build's actions (reader/syntax_only.h): each gives the tokens
// of its construct their roles and adds the construct's node.
#include <algorithm>

#include "reader/syntax.h"
#include "reader/syntax_only.h"
#include "reader/token_stream.h"

namespace {

// Marks that no state definition or transition is under way in DefinitionStart and
// TransitionStart.
constexpr uint32_t kNone = UINT32_MAX;

// The stream the actions write into, set by StartTree and cleared by FinishTree; while it is null
// every action returns at once.
TokenStream* Tree = nullptr;
// When false, Node drops each construct while Role still gives the tokens their roles.
bool KeepNodes = true;
// The first token of the state definition and of the transition under
// way, kNone between them.
uint32_t DefinitionStart = kNone;
uint32_t TransitionStart = kNone;

// The token must already be recorded in Tree->tokens, which holds for any token the parse has
// read.
void Role(uint32_t token, SyntaxRole role) { Tree->tokens[token].role = role; }

// Nodes are appended as constructs finish, so inner ones come before their container: Head1-3
// precedes Definition1-8.
void Node(SyntaxKind kind, uint32_t first, uint32_t last,
          bool complete = true) {
  if (KeepNodes) Tree->nodes.push_back({first, last, kind, complete});
}

// The index of the last token read.
uint32_t LastRead() { return static_cast<uint32_t>(Tree->tokens.size()) - 1; }

}  // namespace

// Clearing both starts keeps a construct left under way by an earlier run out of this one.
void StartTree(TokenStream* tree, bool nodes) {
  Tree = tree;
  KeepNodes = nodes;
  DefinitionStart = TransitionStart = kNone;
}

void FinishTree(int status) {
  if (Tree == nullptr) return;
  if (status == 1) {
    // The constructs under way end with the token before the one out of
    // place (the end of input, when it was read).
    const uint32_t count = static_cast<uint32_t>(Tree->tokens.size());
    // With the end of input read, every recorded token precedes it; otherwise the last one
    // recorded is out of place. For "{ Slow }", count is 3 and read is 2.
    const uint32_t read = Tree->endRead ? count : count - 1;  // before it
    // The first token was out of place, so no construct was under way.
    if (read == 0) {
      Tree = nullptr;
      return;
    }
    const uint32_t last = read - 1;
    // The max keeps each span from ending before its first token.
    if (TransitionStart != kNone)
      Node(SyntaxKind::kTransition, TransitionStart,
           std::max(last, TransitionStart), false);
    if (DefinitionStart != kNone)
      Node(SyntaxKind::kStateDefinition, DefinitionStart,
           std::max(last, DefinitionStart), false);
    // Header items hold no brace: the first '{' before the token out of
    // place opened the state list.
    const bool listRead =
        last < count && Tree->tokens[last].role == SyntaxRole::kStateListClose;
    uint32_t open = 0;
    while (open < count && Tree->tokens[open].code != '{') ++open;
    // A '{' that is itself out of place gets no list: in "FSMName {", open is 1 and last is 0.
    if (!listRead && open < count && open <= last) {
      Role(open, SyntaxRole::kStateListOpen);
      Node(SyntaxKind::kStateList, open, last, false);
    }
  }
  Tree = nullptr;
}

// The keyword stands just before its name, while a version line is one token alone.
void TreeHeaderItem(SyntaxRole nameRole, TokenSpan name) {
  if (Tree == nullptr) return;
  const uint32_t n = name.first;
  Role(n, nameRole);
  if (nameRole == SyntaxRole::kVersion)
    return Node(SyntaxKind::kHeaderItem, n, n);
  Role(n - 1, SyntaxRole::kKeyword);
  Node(SyntaxKind::kHeaderItem, n - 1, n);
}

void TreeStateList(TokenSpan open) {
  if (Tree == nullptr) return;
  Role(open.first, SyntaxRole::kStateListOpen);
  // The list is reduced as its '}' is read, so the last token read closes it.
  Role(LastRead(), SyntaxRole::kStateListClose);
  Node(SyntaxKind::kStateList, open.first, LastRead());
}

// For "(Moving) : Op" with the name at 10, the head spans 9 to 13. DefinitionStart lets FinishTree
// close a definition the parse stopped in.
void TreeStateHead(TokenSpan name, bool superstate, bool nested) {
  if (Tree == nullptr) return;
  const uint32_t n = name.first;
  Role(n, SyntaxRole::kHead);
  uint32_t first = n, last = n;
  if (superstate) {
    Role(first = n - 1, SyntaxRole::kSuperstateOpen);
    Role(last = n + 1, SyntaxRole::kSuperstateClose);
  }
  if (nested) {
    Role(++last, SyntaxRole::kParentColon);
    Role(++last, SyntaxRole::kParent);
  }
  Node(SyntaxKind::kStateHead, first, last);
  DefinitionStart = first;
}

// The token before the name is its '<' or '>'.
void TreeEntryExit(SyntaxKind kind, TokenSpan name) {
  if (Tree == nullptr) return;
  const bool entry = kind == SyntaxKind::kEntryAction;
  Role(name.first - 1, entry ? SyntaxRole::kEntrySign : SyntaxRole::kExitSign);
  Role(name.first, entry ? SyntaxRole::kEntryAction : SyntaxRole::kExitAction);
  Node(kind, name.first - 1, name.first);
}

// Only the roles are given here; TreeTransition adds the node and clears TransitionStart.
void TreeBeginTransition(TokenSpan event) {
  if (Tree == nullptr) return;
  const uint32_t n = event.first;
  Role(n, SyntaxRole::kEvent);
  Role(n + 1, Tree->tokens[n + 1].code == '*' ? SyntaxRole::kStay
                                              : SyntaxRole::kTarget);
  TransitionStart = n;
}

// Only the role is given; the enclosing transition and action list add the nodes.
void TreeAction(TokenSpan name) {
  if (Tree != nullptr) Role(name.first, SyntaxRole::kAction);
}

void TreeTransition(TokenSpan span) {
  if (Tree == nullptr) return;
  // A one-token transition is a lone '*', as in "Broken * }".
  if (span.first == span.last) Role(span.first, SyntaxRole::kLoneStar);
  Node(SyntaxKind::kTransition, span.first, span.last);
  TransitionStart = kNone;
}

void TreeList(SyntaxKind kind, TokenSpan span) {
  if (Tree == nullptr) return;
  const bool transitions = kind == SyntaxKind::kTransitionList;
  Role(span.first,
       transitions ? SyntaxRole::kTransitionsOpen : SyntaxRole::kActionsOpen);
  Role(span.last,
       transitions ? SyntaxRole::kTransitionsClose : SyntaxRole::kActionsClose);
  Node(kind, span.first, span.last);
}

// Clearing DefinitionStart tells FinishTree that no definition is under way.
void TreeStateDefinition(TokenSpan span) {
  if (Tree == nullptr) return;
  Node(SyntaxKind::kStateDefinition, span.first, span.last);
  DefinitionStart = kNone;
}
