// The checker's fix-its as quick fixes: one code action for each finding
// with fix-its whose diagnostic meets the requested range, its edit the
// fix-its' replacements; and the fixes of the warnings where one is
// plain: a state no transition enters deleted, or made the initial state
// when there is no Initial item; a set of states never reached deleted,
// where no transition outside the set names them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/finding.h"
#include "lsp/document_index.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

// The actions for the bytes [begin, end) of the document (an empty range
// meets a diagnostic that holds or touches it); index is the text's, of
// which the findings are.
Json QuickFixes(const std::string& uri, const std::vector<Finding>& findings,
                const DocumentIndex& index, const LineIndex& lines,
                size_t begin, size_t end, Encoding encoding);
