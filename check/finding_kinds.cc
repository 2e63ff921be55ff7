/*
 * Holds the table that gives each kind of finding its stable id, a one-sentence summary and a
 * longer details text, and answers two questions about a kind. InfoOf finds a kind's row by the
 * enum's value alone, and IsAboutMeaning tells whether the kind concerns what the text means
 * rather than how it reads. Both lean on the enum's order: the table is read by position, so its
 * rows must stay in that order with one row per enumerator, and IsAboutMeaning treats every kind
 * from kNoMachineName onward as about meaning. The JSON report takes a finding's id from InfoOf.
 */
#include "check/finding_kinds.h"

// Row i describes the enumerator whose value is i, so a kind added to the enum needs its row at
// the same position here, or InfoOf hands out another kind's words. The table test holds the rows
// to this order and also checks that no two ids are equal, that ids hold only lower-case letters
// and '-', and that no summary or details text is empty. The details strings restate numbers the
// checker and fsmgen work with (the refusal limit, the name length, the exit status), so a change
// to those needs the words changed here as well.
const FindingKindInfo kFindingKinds[] = {
    {FindingKind::kSyntaxError, "syntax-error",
     "A token stands where the grammar cannot take it.",
     "fsmgen refuses the description: its grammar reads no further. It says "
     "what the grammar expected there and what it found, with a note at a "
     "version line that took a '{' or at a Header item that names a path."},
    {FindingKind::kKeywordAsName, "keyword-as-name",
     "A keyword, or a word that begins a version line, stands where a name "
     "belongs.",
     "FSMName, Context, Initial and Header in any of their spellings are "
     "keywords, and a word that begins with 'version' takes the rest of its "
     "line as a version line: neither can be a name. Rename it."},
    {FindingKind::kMissingBrace, "missing-brace", "A '{' or a '}' is missing.",
     "The text's indentation shows where a block was meant to begin or "
     "end: a line indented no deeper than a '{' still open, or a state's "
     "head with deeper lines and no '{'. The finding stands there, with a "
     "note at the brace it pairs with; what fsmgen meets later only follows "
     "from it."},
    {FindingKind::kExtraBrace, "extra-brace", "A '}' too many.",
     "A '}' that begins a line where no line above it at its indentation "
     "opens a block: fsmgen closes the block or the state list there, and "
     "reads what follows outside it. Remove it."},
    {FindingKind::kBlockComment, "block-comment",
     "A block comment that does not read as one.",
     "A block comment begins and ends on one line and runs to the last "
     "'*/' of that line: a '/*' with no '*/' behind it on its line, a '*/' "
     "with no '/*', a comment continued on a later line, or code between "
     "two comments on one line is read as text. Write such a comment after "
     "'//'."},
    {FindingKind::kNameCharacter, "name-character",
     "A name holds a character that names cannot hold.",
     "Names are ASCII letters, digits and '_': fsmgen drops any other "
     "character and splits the name there, so the generated code has "
     "other names than the description. Spell the name in ASCII."},
    {FindingKind::kUndeclaredTarget, "undeclared-target",
     "A transition's target is declared nowhere.",
     "fsmgen refuses a target that no state's head declares, at the closing "
     "brace of the state list. Declare the state, or correct the name (the "
     "finding suggests a declared one that is near)."},
    {FindingKind::kUndeclaredInitial, "undeclared-initial",
     "The initial state is declared nowhere.",
     "fsmgen refuses an Initial item whose state no head declares. Declare "
     "the state, or correct the name."},
    {FindingKind::kUndeclaredSuperstate, "undeclared-superstate",
     "A state's superstate has no head before it.",
     "A superstate must be declared with its head '(S)' before a state "
     "names it after ':'. Move its head up, or correct the name."},
    {FindingKind::kSuperstateAsInitial, "superstate-as-initial",
     "The initial state is a superstate.",
     "The machine starts in a plain state: name one of the superstate's "
     "states in the Initial item."},
    {FindingKind::kSuperstateAsTarget, "superstate-as-target",
     "A transition enters a superstate.",
     "A transition enters one of a superstate's plain states, not the "
     "superstate itself; a '*' transition of a superstate would stay in it "
     "and must name its target instead."},
    {FindingKind::kSuperstateAsPlainState, "superstate-as-plain-state",
     "A plain state's head names a superstate.",
     "A superstate's head is written '(S)' every time it is defined."},
    {FindingKind::kPlainStateAsSuperstate, "plain-state-as-superstate",
     "A plain state is used as a superstate.",
     "A state declared plain cannot later become a superstate, nor hold "
     "other states."},
    {FindingKind::kScannerLimit, "scanner-limit",
     "fsmgen's scanner stops the run.",
     "A name or version line longer than 254 characters, or a token that "
     "does not fit the scanner's buffer: fsmgen ends with status 2. The "
     "finding's text is fsmgen's own message."},
    {FindingKind::kRefused, "refused", "fsmgen refuses the description.",
     "A refusal that the checker gives in fsmgen's own words."},
    {FindingKind::kTooManyErrors, "too-many-errors",
     "The rest of the text is not checked.",
     "After 50 refusals the checker stops reading the text; fix the errors "
     "reported and check again."},
    {FindingKind::kNoMachineName, "no-machine-name",
     "The description has no FSMName item.",
     "Without it the generated files are named '.h' and '.cpp' and the "
     "machine class has no name."},
    {FindingKind::kNoContext, "no-context",
     "The description has no Context item.",
     "The machine class derives from the context class: without one the "
     "code does not compile."},
    {FindingKind::kNoInitial, "no-initial",
     "The description has no Initial item.",
     "The machine's state is never set, so its first event is undefined "
     "behaviour."},
    {FindingKind::kInitialRepeated, "initial-repeated",
     "An Initial item is given again.",
     "Only the last Initial item counts; the earlier ones are dropped "
     "unchecked."},
    {FindingKind::kHeaderIsImplementation, "header-is-implementation",
     "A Header item names the generated implementation file.",
     "The generated header includes each Header item's file before its own "
     "classes, so the implementation would define its members before they "
     "are declared."},
    {FindingKind::kNotACppName, "not-a-cpp-name",
     "A name is no name C++ lets the generated code use.",
     "It holds '.', is a C++ keyword or alternative token, a macro or type "
     "of <stddef.h>, the namespace std or the header's include guard, "
     "where the generated code spells it out."},
    {FindingKind::kNameClash, "name-clash",
     "A name clashes with what the generated classes declare.",
     "The machine class, the state base class, a state's class or static "
     "instance, the machine's members and the context class each have "
     "their name in the generated code: a second meaning of it does not "
     "compile."},
    {FindingKind::kHidesSystemHeader, "hides-system-header",
     "The generated header is named like a system header.",
     "Where the output folder is an include folder, every #include of the "
     "system header finds the generated one instead. Rename the machine."},
    {FindingKind::kDuplicateTransition, "duplicate-transition",
     "Two transitions on one event in one state.",
     "The state's class would declare the event's function twice."},
    {FindingKind::kCallsMachineMember, "calls-machine-member",
     "An action calls a member of the machine, not the context's action.",
     "The generated code calls each action on the machine: an action named "
     "like an event or a member of the machine calls that instead."},
    {FindingKind::kOverloadsMember, "overloads-member",
     "An event overloads a member of the generated classes.",
     "The event's function beside GetState, SetState or StateName is "
     "called in their place by a call that meant them."},
    {FindingKind::kUnenteredState, "unentered-state",
     "A state that no transition enters.",
     "The state is not the initial state and no transition enters it, so "
     "the machine is never in it."},
    {FindingKind::kUnreachableStates, "unreachable-states",
     "States that no path from the initial state reaches.",
     "Transitions enter these states, but only from one another (or from "
     "states that are never reached themselves): following the transitions "
     "from the initial state, inherited ones included, the machine never "
     "gets to them. The finding names the set once, with the nearest state "
     "the machine does reach that they lead to."},
    {FindingKind::kNoWayOut, "no-way-out",
     "A state with no transition, of its own or inherited (a remark).",
     "Once in the state, the machine stays there: every event is ignored. "
     "That is right for an end state; fsmgen-check tells it only with "
     "--remarks."},
    {FindingKind::kSuperstateEntryAction, "superstate-entry-action",
     "An entry action of a superstate never runs.",
     "No transition enters a superstate; give the entry action to its "
     "states."},
    {FindingKind::kVersionLine, "version-line",
     "The version line breaks the generated version string.",
     "A trigraph, bytes that are no UTF-8, a bidirectional control "
     "character left open, or a NUL byte in the version line, which "
     "becomes a string in the generated code."},
    {FindingKind::kStrayCharacters, "stray-characters",
     "Characters that begin no token are dropped.",
     "fsmgen prints and drops them; they split or shorten the names beside "
     "them."},
};

// Counted from the array's size, which only this file sees whole: the header declares the array
// without a bound, so other files take the count from here. With the 33 rows above it is 33, one
// more than kStrayCharacters's value of 32, which is what the table test checks.
const size_t kFindingKindCount = sizeof kFindingKinds / sizeof kFindingKinds[0];

// Looks a row up in constant time from the kind's value alone; the row's own kind field is not
// consulted, so a misplaced row is returned as it stands.
const FindingKindInfo& InfoOf(FindingKind kind) {
  // kind must be one of the declared enumerators: the index is not checked against
  // kFindingKindCount.
  return kFindingKinds[static_cast<size_t>(kind)];
}

// True for the listed refusals and for every kind from kNoMachineName to kStrayCharacters; false
// for kSyntaxError, kKeywordAsName, kMissingBrace, kExtraBrace, kBlockComment, kNameCharacter and
// kScannerLimit.
bool IsAboutMeaning(FindingKind kind) {
  switch (kind) {
    // The kinds before kNoMachineName must be named one by one, because in the enum they mix kinds
    // about meaning with kinds about reading: kScannerLimit sits between kPlainStateAsSuperstate
    // and kRefused, yet it is not listed and falls to the default, which gives false.
    case FindingKind::kUndeclaredTarget:
    case FindingKind::kUndeclaredInitial:
    case FindingKind::kUndeclaredSuperstate:
    case FindingKind::kSuperstateAsInitial:
    case FindingKind::kSuperstateAsTarget:
    case FindingKind::kSuperstateAsPlainState:
    case FindingKind::kPlainStateAsSuperstate:
    // kRefused and kTooManyErrors lie among the refusals, below kNoMachineName, so without these
    // labels they would give false.
    case FindingKind::kRefused:
    case FindingKind::kTooManyErrors:
      return true;
    // A kind appended to the enum after kStrayCharacters gives true here with no change, while one
    // inserted among the refusals gives false until it is listed above. For example, kVersionLine
    // lies past kNoMachineName and gives true; kBlockComment lies before it and gives false.
    default:
      // The model's checks come after fsmgen's refusals in the enum.
      return kind >= FindingKind::kNoMachineName;
  }
}
