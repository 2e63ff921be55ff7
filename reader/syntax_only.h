// What the grammar's actions become in its syntax-only build: in place of
// the model's operations, each records its construct in the syntax tree
// being read (ReadTokens), from the token spans the parser carries as its
// places; the model is never touched, so the parse decides acceptance
// alone. An action that receives the place of a name only knows where the
// rest of its rule stands from that name: its rule's shape, stated here
// beside it.
#pragma once

#include "reader/syntax_tree.h"

struct Name;

// The header item of the keyword before the name at name (a version line:
// the token at name) is read.
void TreeHeaderItem(SyntaxRole nameRole, TokenSpan name);
// The state list, from its '{' at open to the token just read, is read.
void TreeStateList(TokenSpan open);
// A state head of the name at name, with '(' before and ')' after it for a
// superstate, and ':' and its parent's name behind those for a nested one.
void TreeStateHead(TokenSpan name, bool superstate, bool nested);
// '<' or '>' before the name at name.
void TreeEntryExit(SyntaxKind kind, TokenSpan name);
// The transition whose event is at event and target (or '*') after it.
void TreeBeginTransition(TokenSpan event);
void TreeAction(TokenSpan name);
void TreeTransition(TokenSpan span);
// A braced list of transitions or actions.
void TreeList(SyntaxKind kind, TokenSpan span);
void TreeStateDefinition(TokenSpan span);

#define CompleteDescription(open) TreeStateList(open)
#define SetFsmName(name, at) TreeHeaderItem(SyntaxRole::kMachineName, at)
#define SetContextName(name, at) TreeHeaderItem(SyntaxRole::kContextName, at)
#define SetInitialState(name, at) TreeHeaderItem(SyntaxRole::kInitialName, at)
#define AddHeader(name, at) TreeHeaderItem(SyntaxRole::kHeaderName, at)
#define SetVersionText(line, at) TreeHeaderItem(SyntaxRole::kVersion, at)
#define DeclareSubSuperstate(name, parent, at) TreeStateHead(at, true, true)
#define DeclareSuperstate(name, at) TreeStateHead(at, true, false)
#define DeclareSubstate(name, parent, at) TreeStateHead(at, false, true)
#define DeclareState(name, at) TreeStateHead(at, false, false)
#define AddEntryAction(name, at) TreeEntryExit(SyntaxKind::kEntryAction, at)
#define AddExitAction(name, at) TreeEntryExit(SyntaxKind::kExitAction, at)
#define BeginTransition(event, target, at) TreeBeginTransition(at)
#define AddTransitionAction(name, at) TreeAction(at)
#define StateDefinitionRead(span) TreeStateDefinition(span)
#define TransitionListRead(span) TreeList(SyntaxKind::kTransitionList, span)
#define TransitionRead(span) TreeTransition(span)
#define ActionListRead(span) TreeList(SyntaxKind::kActionList, span)
