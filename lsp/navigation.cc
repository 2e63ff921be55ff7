#include "lsp/document_index.h"

std::vector<TextSpan> Definition(const DocumentIndex&, TextPoint) { return {}; }
std::vector<TextSpan> References(const DocumentIndex&, TextPoint, bool) {
  return {};
}
std::vector<Highlight> Highlights(const DocumentIndex&, TextPoint) {
  return {};
}
