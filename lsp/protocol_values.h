// The protocol's small values as JSON: positions, ranges and locations read
// from a request's parameters and written into its answer, in the
// negotiated encoding.
#pragma once

#include <cstddef>
#include <string>

#include "lsp/json_rpc.h"
#include "lsp/positions.h"

// False when json is not a position ({line, character}, integers) or a
// range ({start, end} of positions).
bool ReadPosition(const Json& json, LinePosition& at);
bool ReadRange(const Json& json, LinePosition& start, LinePosition& end);

Json PositionJson(LinePosition at);
// The range of the bytes [begin, end) of the index's text.
Json RangeJson(const LineIndex& lines, size_t begin, size_t end,
               Encoding encoding);
Json SpanJson(const LineIndex& lines, TextSpan span, Encoding encoding);
// A TextEdit of the protocol.
Json EditJson(const LineIndex& lines, size_t begin, size_t end,
              const std::string& text, Encoding encoding);

// The string member name of object, null when it has none of that type.
const std::string* StringMember(const Json& object, const char* name);
