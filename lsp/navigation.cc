// Definition, references and document highlights: each the tokens of the
// symbol at the cursor, which the index lists in text order.
#include "lsp/document_index.h"

std::vector<TextSpan> Definition(const DocumentIndex& index, TextPoint at) {
  std::vector<TextSpan> spans;
  const int symbol = index.SymbolAt(at);
  // A symbol with no state entry, such as an event, has no definition; a state defined more than
  // once gives one span per head.
  if (index.StateOf(symbol) == nullptr) return spans;
  for (int head : index.StateOf(symbol)->heads)
    spans.push_back(index.SpanOf(head));
  return spans;
}

std::vector<TextSpan> References(const DocumentIndex& index, TextPoint at,
                                 bool includeDeclaration) {
  std::vector<TextSpan> spans;
  const int symbol = index.SymbolAt(at);
  if (symbol < 0) return spans;
  // Tokens come in text order; leaving out the declaration drops every head, so all of a state's
  // definitions go.
  for (int token : index.symbols[symbol].tokens)
    if (includeDeclaration || index.tokens[token].role != TokenRole::kHead)
      spans.push_back(index.SpanOf(token));
  return spans;
}

std::vector<Highlight> Highlights(const DocumentIndex& index, TextPoint at) {
  std::vector<Highlight> highlights;
  const int symbol = index.SymbolAt(at);
  if (symbol < 0) return highlights;
  for (int token : index.symbols[symbol].tokens)
    highlights.push_back(
        {index.SpanOf(token), index.tokens[token].role == TokenRole::kHead});
  return highlights;
}
