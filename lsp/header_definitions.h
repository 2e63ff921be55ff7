// Definitions outside the description: an action's declaration in the
// files its Header items name, an event's function in the header fsmgen
// writes for the machine; each file looked for beside the description (a
// header's name holds no '/', so none lies elsewhere).
#pragma once

#include <string>

#include "lsp/document_index.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

// The protocol's Locations of the declarations of the action or event at
// `at` in the document of uri (a file: uri): an empty array when it names
// neither or no file beside it declares it.
Json HeaderDefinitions(const DocumentIndex& index, TextPoint at,
                       const std::string& uri, Encoding encoding);
