// textDocument/documentSymbol's answer, the outline as DocumentSymbol
// objects, written as JSON text directly: at 50,000 transitions a tree of
// JSON values costs several times the outline itself.
#pragma once

#include <string>
#include <vector>

#include "lsp/language.h"
#include "lsp/positions.h"

// The JSON array of the items, their places in lines's text converted to
// the encoding; strings as nlohmann/json writes them (bytes that are no
// UTF-8 replaced).
std::string DocumentSymbolsText(const std::vector<OutlineItem>& items,
                                const LineIndex& lines, Encoding encoding);
