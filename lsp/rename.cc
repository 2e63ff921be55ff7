#include "lsp/document_index.h"

bool PrepareRename(const DocumentIndex&, TextPoint, TextSpan&,
                   std::string& refusal) {
  refusal.clear();
  return false;
}
bool Rename(const DocumentIndex&, TextPoint, std::string_view,
            std::vector<TextEdit>&, std::string& refusal) {
  refusal = "not yet";
  return false;
}
