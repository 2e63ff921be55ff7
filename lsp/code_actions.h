// The checker's fix-its as quick fixes: one code action for each finding
// with fix-its whose diagnostic meets the requested range, its edit the
// fix-its' replacements.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/finding.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

// The actions for the bytes [begin, end) of the document (an empty range
// meets a diagnostic that holds or touches it).
Json QuickFixes(const std::string& uri, const std::vector<Finding>& findings,
                const LineIndex& lines, size_t begin, size_t end,
                Encoding encoding);
