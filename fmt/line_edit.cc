#include "fmt/line_edit.h"

#include <algorithm>

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

std::vector<LineEdit> ShortestEdit(const std::vector<std::string_view>& a,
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
  std::vector<LineEdit> edits;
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
