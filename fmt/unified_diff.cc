#include "fmt/unified_diff.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kContext = 3;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// One line of the edit: ' ' kept, '-' only before, '+' only after.
struct Edit {
  char kind;
  int before;  // the line's index in before (kept, '-') or the lines before
  int after;   // the same for after
};

// The shortest edit script (Myers' algorithm), in text order.
std::vector<Edit> ShortestEdit(const std::vector<std::string_view>& a,
                               const std::vector<std::string_view>& b) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  const int offset = n + m + 1;
  std::vector<int> v(2 * offset + 1, 0);
  std::vector<std::vector<int>> trace;
  for (int d = 0; d <= n + m; ++d) {
    trace.push_back(v);
    bool done = false;
    for (int k = -d; k <= d && !done; k += 2) {
      int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                  ? v[offset + k + 1]
                  : v[offset + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && a[x] == b[y]) ++x, ++y;
      v[offset + k] = x;
      done = x >= n && y >= m;
    }
    if (done) break;
  }
  std::vector<Edit> edits;
  int x = n, y = m;
  for (int d = static_cast<int>(trace.size()) - 1; d >= 0; --d) {
    const std::vector<int>& w = trace[d];
    const int k = x - y;
    const bool down =
        d > 0 && (k == -d || (k != d && w[offset + k - 1] < w[offset + k + 1]));
    const int previousK = d == 0 ? 0 : (down ? k + 1 : k - 1);
    const int previousX = d == 0 ? 0 : w[offset + previousK];
    const int previousY = previousX - previousK;
    while (x > previousX && y > previousY)
      --x, --y, edits.push_back({' ', x, y});
    if (d > 0) {
      if (down)
        edits.push_back({'+', x, --y});
      else
        edits.push_back({'-', --x, y});
    }
  }
  std::reverse(edits.begin(), edits.end());
  return edits;
}

void AddLine(std::string& diff, char kind, std::string_view line) {
  diff += kind;
  diff += line;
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
  const std::vector<std::string_view> a = Lines(before), b = Lines(after);
  const std::vector<Edit> edits = ShortestEdit(a, b);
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
        if (j > end + 2 * kContext) break;
        end = j + 1;
      }
    const size_t stop = std::min(edits.size(), end + kContext);
    int beforeCount = 0, afterCount = 0;
    for (size_t j = start; j < stop; ++j) {
      beforeCount += edits[j].kind != '+';
      afterCount += edits[j].kind != '-';
    }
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
