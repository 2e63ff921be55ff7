#include "lsp/document_index.h"

std::vector<SemanticToken> SemanticTokens(const DocumentIndex&) { return {}; }
const std::vector<std::string>& SemanticTokenTypes() {
  static const std::vector<std::string> types;
  return types;
}
const std::vector<std::string>& SemanticTokenModifiers() {
  static const std::vector<std::string> modifiers;
  return modifiers;
}
