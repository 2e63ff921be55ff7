// Semantic tokens, of the same kinds as the TextMate grammar's scopes
// (editors/textmate/fsm.tmLanguage.json) but told apart by what the model
// read, in the protocol's standard token types:
//
//   scope                            token type
//   keyword.other.*                  keyword (the version line's keyword too)
//   string.unquoted.version          string (the rest of the version line)
//   comment.line, comment.block      comment
//   keyword.operator.entry/exit/stay operator
//   variable.other.name, a state     type (declaration on a head)
//   variable.other.name, an event    function
//   variable.other.name, an action   method
//   variable.other.name, FSMName's,
//     Context's                      class
//   variable.other.name, Header's    string
//
// Names take their type from what the model read, keywords and operators
// from their role in the syntax tree. Names the model did not read (after
// a refusal), tokens behind the token the grammar stopped at, punctuation
// and stray characters get no semantic token: the TextMate grammar's
// scopes show them.
#include <algorithm>

#include "lsp/document_index.h"

namespace {

enum TokenType {
  kKeyword,
  kString,
  kComment,
  kOperator,
  kType,
  kFunction,
  kMethod,
  kClass,
};
constexpr unsigned kDeclaration = 1;

// The token type of each role, in the order of TokenRole; -1 for none.
constexpr int kTypeOfRole[] = {
    -1,         // kNone: told by its code below
    kKeyword,   // kKeyword
    -1,         // kVersion: split in two
    kClass,     // kMachineName
    kClass,     // kContextName
    kString,    // kHeaderName
    kType,      // kInitialName
    kType,      // kHead
    kType,      // kSuperstateRef
    kFunction,  // kEvent
    kType,      // kTarget
    kOperator,  // kStay
    kMethod,    // kEntryAction
    kMethod,    // kExitAction
    kMethod,    // kAction
};
static_assert(sizeof kTypeOfRole / sizeof *kTypeOfRole ==
                  static_cast<size_t>(TokenRole::kAction) + 1,
              "a type for each role");

// The token type of a token; -1 for none.
int TypeOf(const IndexToken& token) {
  if (token.role != TokenRole::kNone)
    return kTypeOfRole[static_cast<int>(token.role)];
  // What the model did not read, behind a refusal: the grammar's keywords
  // and operators.
  switch (token.syntax) {
    case SyntaxRole::kKeyword:
      return kKeyword;
    case SyntaxRole::kEntrySign:
    case SyntaxRole::kExitSign:
    case SyntaxRole::kStay:
    case SyntaxRole::kLoneStar:
      return kOperator;
    default:
      return -1;
  }
}

bool Before(const SemanticToken& a, const SemanticToken& b) {
  return a.span.start.line != b.span.start.line
             ? a.span.start.line < b.span.start.line
             : a.span.start.byte < b.span.start.byte;
}

}  // namespace

std::vector<SemanticToken> SemanticTokens(const DocumentIndex& index) {
  std::vector<SemanticToken> result;
  result.reserve(index.tokens.size());
  for (size_t i = 0; i < index.tokens.size(); ++i) {
    const IndexToken& token = index.tokens[i];
    const TextSpan span = index.SpanOf(static_cast<int>(i));
    if (token.syntax == SyntaxRole::kVersion) {
      // The keyword, then the rest of the line as its string.
      constexpr int kWord = 7;  // "Version", "version" or "VERSION"
      TextSpan word = span;
      word.end.byte = word.start.byte + kWord;
      result.push_back({word, kKeyword, 0});
      if (span.end.byte > word.end.byte)
        result.push_back({{word.end, span.end}, kString, 0});
      continue;
    }
    const int type = TypeOf(token);
    if (type < 0) continue;
    const unsigned modifiers =
        token.role == TokenRole::kHead ? kDeclaration : 0;
    result.push_back({span, type, modifiers});
  }
  // Both lists are in text order: one merge puts the comments in place.
  std::vector<SemanticToken> comments;
  comments.reserve(index.comments.size());
  for (const DocumentIndex::Comment& comment : index.comments)
    comments.push_back({comment.span, kComment, 0});
  std::vector<SemanticToken> merged(result.size() + comments.size());
  std::merge(result.begin(), result.end(), comments.begin(), comments.end(),
             merged.begin(), Before);
  return merged;
}

const std::vector<std::string>& SemanticTokenTypes() {
  static const std::vector<std::string> types = {
      "keyword", "string",   "comment", "operator",
      "type",    "function", "method",  "class"};
  return types;
}

const std::vector<std::string>& SemanticTokenModifiers() {
  static const std::vector<std::string> modifiers = {"declaration"};
  return modifiers;
}
