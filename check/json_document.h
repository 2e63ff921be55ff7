// The JSON documents of fsmgen-check (--format=json and --format=sarif):
// members in the order they are set, written whole.
#pragma once

#include <nlohmann/json.hpp>

using JsonDocument = nlohmann::ordered_json;

// Writes document on standard output, indented by two spaces, with a
// newline after it. Bytes of a text that are no UTF-8 are written as
// U+FFFD, so that the document stays valid JSON whatever a file's name
// holds. Returns 0, or 2 after reporting a failed write on standard error.
int WriteJsonDocument(const JsonDocument& document);
