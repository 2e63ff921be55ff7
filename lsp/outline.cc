#include "lsp/document_index.h"

std::vector<OutlineItem> Outline(const DocumentIndex&) { return {}; }
