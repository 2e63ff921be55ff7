// The shortest edit between two texts, line by line: what the unified diff
// of fsmgen-fmt shows and the language server's formatting edits replace.
#pragma once

#include <string_view>
#include <vector>

// One line of the edit: ' ' kept, '-' only before, '+' only after.
struct LineEdit {
  char kind;
  int before;  // the line's index in before (kept, '-') or the lines before
  int after;   // the same for after
};

// The lines of text, each with its newline (the last one may have none).
std::vector<std::string_view> SplitLines(std::string_view text);

// The shortest edit script (Myers' algorithm), in text order.
std::vector<LineEdit> ShortestEdit(const std::vector<std::string_view>& a,
                                   const std::vector<std::string_view>& b);
