// The one reader of a coverage file, the JSON document that fsmgen-cov
// --format=json writes, for the drawings of fsmgen-dot and fsmgen-sim.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "base/tool_options.h"
#include "model/model.h"

// What a coverage file says of the description read last: the document
// as read, the times each transition (a ModelNode of the model) was taken,
// summed over the plain states that take it, and the plain states never
// entered. A transition the file does not name has no count.
struct CoverageFile {
  nlohmann::ordered_json document;
  std::unordered_map<const ModelNode*, uint64_t> counts;
  std::unordered_set<const ModelNode*> neverEntered;
};

// The option --coverage=FILE of the tools that draw a coverage file: path
// set to FILE.
inline ToolOption CoverageFileOption(const char*& path) {
  return {0, "coverage", "FILE", nullptr,
          [&path](const char* file) { path = file; }};
}

// Reads the coverage file at path for tool (its name starts each message
// on standard error). 0 when read; 2 when it cannot be read; 1 when it is
// not fsmgen-cov's JSON or is the coverage of another machine or digest
// than the description read last (both named).
int ReadCoverageFile(const char* path, const char* tool,
                     CoverageFile& coverage);

// The same for a document's text already read, named name in messages.
int ReadCoverageText(const std::string& text, const char* name,
                     const char* tool, CoverageFile& coverage);
