/*
 * Writes a unified diff from the shortest line edit between two texts. Each run of edits around a
 * change becomes a hunk with three lines of context on either side. A change at most six unchanged
 * lines after the previous one joins its hunk. Equal texts give an empty string, with no header.
 */
#include "fmt/unified_diff.h"

#include <algorithm>
#include <vector>

#include "fmt/line_edit.h"

namespace {

constexpr int kContext = 3;

void AddLine(std::string& diff, char kind, std::string_view line) {
  diff += kind;
  diff += line;
  // A last line without a newline gets one, followed by the marker line.
  if (line.empty() || line.back() != '\n')
    diff += "\n\\ No newline at end of file\n";
}

std::string Range(int start, int count) {
  // A hunk that holds no line of one side names the line before it.
  const int first = count == 0 ? start : start + 1;
  return std::to_string(first) +
         (count == 1 ? "" : "," + std::to_string(count));
}

}  // namespace

std::string UnifiedDiff(std::string_view name, std::string_view before,
                        std::string_view after) {
  const std::vector<std::string_view> a = SplitLines(before),
                                      b = SplitLines(after);
  const std::vector<LineEdit> edits = ShortestEdit(a, b);
  std::string diff;
  size_t i = 0;
  while (i < edits.size()) {
    while (i < edits.size() && edits[i].kind == ' ') ++i;
    if (i == edits.size()) break;
    // A hunk: from kContext lines before this change to kContext lines
    // after the last change that lies within 2 * kContext of the next.
    size_t start = i >= kContext ? i - kContext : 0;
    size_t end = i;
    for (size_t j = i; j < edits.size(); ++j)
      if (edits[j].kind != ' ') {
        // With changes at edit indices 1-2 and 9, end is 3 after the first, and 9 is not past 3 +
        // 6, so six unchanged lines between them keep one hunk; seven would not.
        if (j > end + 2 * kContext) break;
        end = j + 1;
      }
    const size_t stop = std::min(edits.size(), end + kContext);
    int beforeCount = 0, afterCount = 0;
    for (size_t j = start; j < stop; ++j) {
      beforeCount += edits[j].kind != '+';
      afterCount += edits[j].kind != '-';
    }
    // The hunk's ranges start at the before and after lines of its first edit.
    diff += "@@ -" + Range(edits[start].before, beforeCount) + " +" +
            Range(edits[start].after, afterCount) + " @@\n";
    for (size_t j = start; j < stop; ++j)
      AddLine(diff, edits[j].kind,
              edits[j].kind == '+' ? b[edits[j].after] : a[edits[j].before]);
    i = stop;
  }
  if (diff.empty()) return diff;
  const std::string header =
      "--- " + std::string(name) + "\n+++ " + std::string(name) + "\n";
  return header + diff;
}
