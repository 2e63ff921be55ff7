// What the grammar's actions become in its syntax-only build: calls that do
// nothing, so that the parse decides acceptance alone and never touches the
// model.
#pragma once

#include "base/source_pos.h"

struct Name;

namespace {
template <typename... Ignored>
void Ignore(const Ignored&...) {}
}  // namespace

#define CompleteDescription Ignore
#define SetFsmName Ignore
#define SetContextName Ignore
#define SetInitialState Ignore
#define AddHeader Ignore
#define SetVersionText Ignore
#define DeclareSubSuperstate Ignore
#define DeclareSuperstate Ignore
#define DeclareSubstate Ignore
#define DeclareState Ignore
#define AddEntryAction Ignore
#define AddExitAction Ignore
#define BeginTransition Ignore
#define AddTransitionAction Ignore
