// The Header items' names, for the document links to their files.
#include <vector>

#include "lsp/document_index.h"

std::vector<HeaderName> HeaderNames(const DocumentIndex& index) {
  std::vector<HeaderName> names;
  for (const HeaderEntry& header : index.headers)
    if (header.role == TokenRole::kHeaderName && header.nameToken >= 0)
      names.push_back({index.SpanOf(header.nameToken),
                       std::string(index.TokenText(header.nameToken))});
  return names;
}
