// Folding ranges: the brace blocks that span lines.
#include "lsp/document_index.h"

std::vector<FoldRange> FoldingRanges(const DocumentIndex& index) {
  std::vector<FoldRange> ranges;
  for (size_t i = 0; i < index.tokens.size(); ++i) {
    const int match = index.braceMatch[i];
    if (index.tokens[i].code != '{' || match < 0) continue;
    const int start = index.SpanOf(static_cast<int>(i)).start.line;
    const int end = index.SpanOf(match).start.line;
    if (end > start) ranges.push_back({start, end});
  }
  return ranges;
}
