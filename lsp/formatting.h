// textDocument/formatting: fsmgen-fmt's layout of the document as the few
// edits that turn the text into it, line by line.
#pragma once

#include <string>

#include "lsp/json_rpc.h"
#include "lsp/positions.h"

// The TextEdits (an empty array when the text is formatted already), or
// false with the formatter's message when the text does not parse; throws
// std::bad_alloc when memory runs out.
bool FormattingEdits(const LineIndex& lines, Encoding encoding, Json& edits,
                     std::string& error);
