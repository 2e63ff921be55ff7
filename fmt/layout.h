// The one layout of a description (README, "Formatting").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fmt/pieces.h"

// Lays out the pieces of text, a description that parses, and returns the
// formatted text: newline line ends, no trailing blank, a final newline.
// The tokens, comments and stray characters come out in their order; only
// the blanks and line ends between them change.
std::string LayOut(std::string_view text, const std::vector<Piece>& pieces);

// A line comment's text as the layout writes it: without its newline and
// the blanks before it.
std::string_view LineCommentText(std::string_view comment);
