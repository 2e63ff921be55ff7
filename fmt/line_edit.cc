#include "fmt/line_edit.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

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
  // Before each round d, the furthest x of diagonals -d...d (the only ones
  // the way back reads): trace[d][d + k] is diagonal k's.
  std::vector<std::vector<int>> trace;
  for (int d = 0; d <= n + m; ++d) {
    trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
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
        d > 0 && (k == -d || (k != d && w[d + k - 1] < w[d + k + 1]));
    const int previousK = d == 0 ? 0 : (down ? k + 1 : k - 1);
    const int previousX = d == 0 ? 0 : w[d + previousK];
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

namespace {

// How often a line stands in each text, and where it stands last in b.
struct LineCount {
  int inA = 0, inB = 0;
  int atB = -1;
};

// The lines that stand once in each text, as pairs of their indices, the
// longest run of them in the same order in both.
std::vector<std::pair<int, int>> Anchors(
    const std::vector<std::string_view>& a,
    const std::vector<std::string_view>& b) {
  std::unordered_map<std::string_view, LineCount> counts;
  counts.reserve(a.size() + b.size());
  for (const std::string_view line : a) ++counts[line].inA;
  for (size_t j = 0; j < b.size(); ++j) {
    LineCount& count = counts[b[j]];
    ++count.inB;
    count.atB = static_cast<int>(j);
  }
  std::vector<std::pair<int, int>> unique;
  for (size_t i = 0; i < a.size(); ++i) {
    const LineCount& count = counts.find(a[i])->second;
    if (count.inA == 1 && count.inB == 1)
      unique.emplace_back(static_cast<int>(i), count.atB);
  }
  // The longest increasing run of their places in b: tails[l] is the pair
  // that ends the best run of length l + 1 found so far.
  std::vector<int> tails, before(unique.size(), -1);
  for (size_t u = 0; u < unique.size(); ++u) {
    const auto at = std::lower_bound(
        tails.begin(), tails.end(), unique[u].second,
        [&](int t, int value) { return unique[t].second < value; });
    if (at != tails.begin()) before[u] = *(at - 1);
    if (at == tails.end())
      tails.push_back(static_cast<int>(u));
    else
      *at = static_cast<int>(u);
  }
  std::vector<std::pair<int, int>> anchors;
  for (int u = tails.empty() ? -1 : tails.back(); u >= 0; u = before[u])
    anchors.push_back(unique[u]);
  std::reverse(anchors.begin(), anchors.end());
  return anchors;
}

// Appends the edit of a[fromA, toA) into b[fromB, toB): the shortest, or
// for a stretch longer than limit lines in all, every line out and in.
void EditStretch(const std::vector<std::string_view>& a,
                 const std::vector<std::string_view>& b, int fromA, int toA,
                 int fromB, int toB, size_t limit,
                 std::vector<LineEdit>& edits) {
  if (static_cast<size_t>(toA - fromA + toB - fromB) > limit) {
    for (int i = fromA; i < toA; ++i) edits.push_back({'-', i, fromB});
    for (int j = fromB; j < toB; ++j) edits.push_back({'+', toA, j});
    return;
  }
  const std::vector<std::string_view> partA(a.begin() + fromA, a.begin() + toA),
      partB(b.begin() + fromB, b.begin() + toB);
  for (LineEdit edit : ShortestEdit(partA, partB)) {
    edit.before += fromA;
    edit.after += fromB;
    edits.push_back(edit);
  }
}

}  // namespace

std::vector<LineEdit> AnchoredEdit(const std::vector<std::string_view>& a,
                                   const std::vector<std::string_view>& b,
                                   size_t limit) {
  std::vector<LineEdit> edits;
  int x = 0, y = 0;
  for (const auto& [anchorA, anchorB] : Anchors(a, b)) {
    EditStretch(a, b, x, anchorA, y, anchorB, limit, edits);
    edits.push_back({' ', anchorA, anchorB});
    x = anchorA + 1;
    y = anchorB + 1;
  }
  EditStretch(a, b, x, static_cast<int>(a.size()), y,
              static_cast<int>(b.size()), limit, edits);
  return edits;
}
