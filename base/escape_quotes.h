// Texts of the model inside double-quoted strings of the generated files
// (a C++ string literal, a DOT string).
#pragma once

#include <string>
#include <string_view>

// text with a backslash before every backslash and double quote, everything
// else as it stands.
std::string EscapeQuotes(std::string_view text);
