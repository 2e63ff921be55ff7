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

// The shortest edit script (Myers' algorithm), in text order. Its time
// grows with the lines times the edit's length, its memory with the square
// of the edit's length.
std::vector<LineEdit> ShortestEdit(const std::vector<std::string_view>& a,
                                   const std::vector<std::string_view>& b);

// An edit script for texts of any size, in text order: the lines that
// stand once in each text are kept where the longest run of them keeps
// their order, and the stretches between them get the shortest edit; a
// stretch of more than limit lines (both texts' together) is replaced
// whole. The shortest edit when a shortest edit keeps every line that
// stands once in each text (as a new layout that changes lines here and
// there does) and no stretch is over the limit; its time grows with the
// lines and the stretches' edits.
std::vector<LineEdit> AnchoredEdit(const std::vector<std::string_view>& a,
                                   const std::vector<std::string_view>& b,
                                   size_t limit);
