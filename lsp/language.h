// What the language server knows of one description's text: the names it
// declares and uses, where each stands and what it means, read by fsmgen's
// own scanner, grammar and model (no parser of its own). Positions are
// UTF-8 based here; the server converts them to the client's encoding.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A place in the text: 0-based line, 0-based byte offset in that line.
struct TextPoint {
  int line = 0;
  int byte = 0;
};

// [start, end) in the text.
struct TextSpan {
  TextPoint start;
  TextPoint end;
};

struct TextEdit {
  TextSpan span;
  std::string newText;
};

// An item of the outline; kind is the protocol's SymbolKind number.
struct OutlineItem {
  std::string name;
  std::string detail;
  int kind = 0;
  TextSpan range;      // the whole construct
  TextSpan selection;  // its name
  std::vector<OutlineItem> children;
};

struct Highlight {
  TextSpan span;
  bool write = false;  // a declaration (a head), not a use
};

// kind is the protocol's CompletionItemKind number.
struct CompletionEntry {
  std::string label;
  int kind = 0;
  std::string detail;
};

struct FoldRange {
  int startLine = 0;  // the line of the '{'
  int endLine = 0;    // the line of the matching '}'
};

// One semantic token: type and modifiers index SemanticTokenTypes() and
// SemanticTokenModifiers().
struct SemanticToken {
  TextSpan span;  // on one line
  int type = 0;
  unsigned modifiers = 0;
};

// A code lens: a line of text above a place, with nothing to run.
struct Lens {
  TextSpan span;
  std::string title;
};

// An inlay hint: a label shown at a place of the text.
struct InlayHint {
  TextPoint at;
  std::string label;
};

// A state as the call hierarchy shows it: its first definition (from its
// head to its last token) and its head; the name's first use when the
// description does not define it.
struct StateItem {
  std::string name;
  bool superstate = false;
  TextSpan range;
  TextSpan selection;
};

// A state at one end of transitions, and the spans of those transitions
// (each from its event to the end of its actions).
struct StateCall {
  StateItem state;
  std::vector<TextSpan> transitions;
};

// A Header item's name: the file it names and where.
struct HeaderName {
  TextSpan span;
  std::string file;
};

class DocumentIndex;  // defined in lsp/document_index.h

// Reads text once; every query below answers from the result. Never fails:
// a text that does not parse, or that fsmgen refuses, gives what could be
// read of it.
std::shared_ptr<const DocumentIndex> IndexDocument(std::string_view text);

std::vector<OutlineItem> Outline(const DocumentIndex& index);
std::vector<TextSpan> Definition(const DocumentIndex& index, TextPoint at);
std::vector<TextSpan> References(const DocumentIndex& index, TextPoint at,
                                 bool includeDeclaration);
std::vector<Highlight> Highlights(const DocumentIndex& index, TextPoint at);

// prepareRename: the span of the name at `at` and true, or false with the
// reason in refusal ("" when there is simply no name there).
bool PrepareRename(const DocumentIndex& index, TextPoint at, TextSpan& span,
                   std::string& refusal);
// rename: the edits that rename the name at `at` to newName everywhere in
// the file, or false with a message for the user (not a name of the
// language, a keyword, a clash with another state, with a generated
// member, or any C++ trouble the checker would report of the result).
bool Rename(const DocumentIndex& index, TextPoint at, std::string_view newName,
            std::vector<TextEdit>& edits, std::string& refusal);

// hover: Markdown text and the span it is about; false when nothing is
// known at `at`.
bool Hover(const DocumentIndex& index, TextPoint at, std::string& markdown,
           TextSpan& span);

std::vector<CompletionEntry> Completions(const DocumentIndex& index,
                                         TextPoint at);
std::vector<FoldRange> FoldingRanges(const DocumentIndex& index);
// On each head of a state, in text order: how many transitions lead to it
// ("N transitions lead here"), those that stay in their state ('*') not
// counted.
std::vector<Lens> CodeLenses(const DocumentIndex& index);
// In text order: after each transition, the steps it runs besides its
// switch and its own actions ("entry resetTimer, exit stopMotor"), none
// when there are none; after the first head of each state that inherits
// transitions, the superstates they come from ("inherits PowerFail from
// Powered").
std::vector<InlayHint> InlayHints(const DocumentIndex& index);
// The call hierarchy as what leads where, among states: the state named at
// `at` (false when none is), or named name (false when there is none).
bool StateItemAt(const DocumentIndex& index, TextPoint at, StateItem& item);
bool StateItemNamed(const DocumentIndex& index, std::string_view name,
                    StateItem& item);
// The states whose transitions enter the state named name, in the model's
// order, each with its transitions to it ('*' stays and enters nothing).
std::vector<StateCall> IncomingStates(const DocumentIndex& index,
                                      std::string_view name);
// The states the transitions of the state named name lead to, its own and
// those it inherits (the ones its class runs), each with those
// transitions, in the order of the first.
std::vector<StateCall> OutgoingStates(const DocumentIndex& index,
                                      std::string_view name);
// Workspace symbols: each definition of a state whose name holds the
// query's characters in order, of either case (every one for ""), in text
// order.
std::vector<StateItem> StatesMatching(const DocumentIndex& index,
                                      std::string_view query);
// The names of the Header items, in text order: the files beside the
// description that the generated header includes.
std::vector<HeaderName> HeaderNames(const DocumentIndex& index);
// The selection ranges at `at`, innermost first, each holding the one
// before: the token, its transition, the state definition, the state
// list's braces, the whole text (only the last where no token is).
std::vector<TextSpan> SelectionSpans(const DocumentIndex& index, TextPoint at);
std::vector<SemanticToken> SemanticTokens(const DocumentIndex& index);
const std::vector<std::string>& SemanticTokenTypes();      // the legend
const std::vector<std::string>& SemanticTokenModifiers();  // the legend
