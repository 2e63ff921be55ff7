// Folding ranges: the brace blocks that span lines, the state list and the
// braced lists of the syntax tree; in a text the grammar stops in, the
// braces as the scanner reads them, so that the blocks after the error
// still fold.
#include <algorithm>

#include "lsp/document_index.h"

std::vector<FoldRange> FoldingRanges(const DocumentIndex& index) {
  std::vector<std::pair<int, int>> blocks;  // the tokens of '{' and '}'
  if (index.syntaxStatus == 0) {
    for (const SyntaxNode& node : index.nodes)
      if (node.kind == SyntaxKind::kStateList ||
          node.kind == SyntaxKind::kTransitionList ||
          node.kind == SyntaxKind::kActionList)
        blocks.push_back(
            {static_cast<int>(node.first), static_cast<int>(node.last)});
    // The tree has each list after those inside it: by their '{'.
    std::sort(blocks.begin(), blocks.end());
  } else {
    for (size_t i = 0; i < index.tokens.size(); ++i)
      if (index.tokens[i].code == '{' && index.braceMatch[i] >= 0)
        blocks.push_back({static_cast<int>(i), index.braceMatch[i]});
  }
  std::vector<FoldRange> ranges;
  for (const auto& [open, close] : blocks) {
    const int start = index.SpanOf(open).start.line;
    const int end = index.SpanOf(close).start.line;
    if (end > start) ranges.push_back({start, end});
  }
  return ranges;
}
