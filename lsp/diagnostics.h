// The checker's findings of a document as the protocol's diagnostics: each
// at the token its place begins (a point where none begins), its notes as
// related information at their own places.
#pragma once

#include <string>
#include <vector>

#include "check/finding.h"
#include "lsp/finding_places.h"
#include "lsp/json_rpc.h"

// One finding; places and lines are the document's.
Json DiagnosticJson(const Finding& finding, const std::string& uri,
                    const FindingPlaces& places, const LineIndex& lines,
                    Encoding encoding);

// The params of textDocument/publishDiagnostics for the findings.
Json PublishDiagnosticsParams(const std::string& uri, int version,
                              const std::vector<Finding>& findings,
                              const LineIndex& lines, Encoding encoding);
