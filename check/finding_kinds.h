// The kinds of finding: one stable id each, which the SARIF log gives as
// its rule id and fsmgen-check(1) lists, with the words that describe it.
#pragma once

#include <cstddef>
#include <string_view>

enum class FindingKind {
  // fsmgen's refusals, as the checker tells them.
  kSyntaxError,
  kKeywordAsName,
  kMissingBrace,
  kExtraBrace,
  kBlockComment,
  kNameCharacter,
  kUndeclaredTarget,
  kUndeclaredInitial,
  kUndeclaredSuperstate,
  kSuperstateAsInitial,
  kSuperstateAsTarget,
  kSuperstateAsPlainState,
  kPlainStateAsSuperstate,
  kScannerLimit,
  kRefused,
  kTooManyErrors,
  // What the generated code makes of the accepted model.
  kNoMachineName,
  kNoContext,
  kNoInitial,
  kInitialRepeated,
  kHeaderIsImplementation,
  kNotACppName,
  kNameClash,
  kHidesSystemHeader,
  kDuplicateTransition,
  kCallsMachineMember,
  kOverloadsMember,
  kUnenteredState,
  kUnreachableStates,
  kNoWayOut,
  kSuperstateEntryAction,
  kVersionLine,
  // What the scanner drops.
  kStrayCharacters,
};

struct FindingKindInfo {
  FindingKind kind;
  std::string_view id;       // stable: tools and logs match it
  std::string_view summary;  // one sentence
  std::string_view details;  // what is wrong and what to do
};

// Every kind, in the order of the enum.
extern const FindingKindInfo kFindingKinds[];
extern const size_t kFindingKindCount;

const FindingKindInfo& InfoOf(FindingKind kind);

// Whether a finding of kind is about what the text means (a name the
// model cannot take, what the generated code makes of it, a stray
// character) rather than about how the text reads: fsmgen-fmt, which reads
// only the syntax, lays out a text whose errors are all of such kinds.
bool IsAboutMeaning(FindingKind kind);
