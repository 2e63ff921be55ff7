// workspace/symbol: the states of the open documents and of the
// descriptions (*.fsm) under the workspace folders, each file read with
// fsmgen's reader as a document is.
#pragma once

#include "lsp/json_rpc.h"
#include "lsp/server.h"

// The SymbolInformation of every state definition whose name matches
// params.query (StatesMatching), each text's in its order: the open documents'
// from their latest readings, in the order of their uris, then those of the
// files under the folders that are not open, in the order of their paths.
// Bounded: a folder's symbolic links are not followed, files over
// kLargestDescription bytes are not read, at most kMostFiles files are, and
// the search stops after 100,000 entries of the folders.
Json WorkspaceSymbols(Server& server, const Json& params);

constexpr long kLargestDescription = 1L << 20;
constexpr size_t kMostFiles = 500;
