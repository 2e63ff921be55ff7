// The one layout of a description (README, "Formatting").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fmt/pieces.h"

// Lays out text, a description that parses as stream read it, by the roles
// its syntax tree gives the tokens, and returns the formatted text: newline
// line ends, no trailing blank, a final newline. The tokens, comments and
// stray characters come out in their order; only the blanks and line ends
// between them change.
std::string LayOut(std::string_view text, const TokenStream& stream);

// A line comment's text as the layout writes it: without its newline and
// the blanks before it.
std::string_view LineCommentText(std::string_view comment);
