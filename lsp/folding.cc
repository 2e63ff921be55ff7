#include "lsp/document_index.h"

std::vector<FoldRange> FoldingRanges(const DocumentIndex&) { return {}; }
