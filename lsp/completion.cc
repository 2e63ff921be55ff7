#include "lsp/document_index.h"

std::vector<CompletionEntry> Completions(const DocumentIndex&, TextPoint) {
  return {};
}
