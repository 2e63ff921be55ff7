// The checker's findings of a document as the protocol's diagnostics: each
// over the bytes of the token its place begins, as the checker measured it
// (a point where it measured none), its notes as related information at
// their own places.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "check/finding.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

// One finding; lines are the document's.
Json DiagnosticJson(const Finding& finding, const std::string& uri,
                    const LineIndex& lines, Encoding encoding);

// The offsets of the bytes of the token at a checker's place, [first,
// second).
std::pair<size_t, size_t> PlaceOffsets(const LineIndex& lines, SourcePos pos,
                                       int length);

// The params of textDocument/publishDiagnostics for the findings.
Json PublishDiagnosticsParams(const std::string& uri, int version,
                              const std::vector<Finding>& findings,
                              const LineIndex& lines, Encoding encoding);
