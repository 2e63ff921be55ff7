// textDocument/rangeFormatting: fsmgen-fmt's layout of the header items
// and state definitions that a range meets, as the edit of their lines.
#pragma once

#include <string>

#include "lsp/document_index.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

// The TextEdits for the bytes [begin, end) of the text of lines, which
// index was read from, or false with the formatter's message when the
// text does not parse. The range is widened to whole header items and
// state definitions, the units the layout places as a whole (a head's
// braces, entry and exit actions and transitions stand where the head
// says), and to whole lines; the edit replaces those lines, less the ones
// that stay as they are, with the lines of fsmgen-fmt's text that hold the
// same tokens. Where that would leave a text that formats otherwise than
// the whole (a comment that the layout moves across the range's edge),
// the edits are those of the whole text.
bool RangeFormattingEdits(const LineIndex& lines, const DocumentIndex& index,
                          size_t begin, size_t end, Encoding encoding,
                          Json& edits, std::string& error);
