// The rows of the server's method table that answer from the language
// features (lsp/language.h): outline, definition and declaration,
// references, highlights, renaming, hover, completion, folding ranges and
// semantic tokens, their places converted to and from the negotiated
// encoding.
#pragma once

#include <vector>

#include "lsp/server.h"

std::vector<Method> LanguageMethods();
