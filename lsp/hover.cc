#include "lsp/document_index.h"

bool Hover(const DocumentIndex&, TextPoint, std::string&, TextSpan&) {
  return false;
}
