#include "check/did_you_mean.h"

#include <algorithm>

int EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: two back for a swap, one back, this one.
  std::vector<int> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = int(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = int(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int change = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::string ClosestName(std::string_view name,
                        const std::vector<std::string_view>& candidates) {
  const int limit = std::max<int>(1, (int(name.size()) + 2) / 3);
  int best = limit + 1;
  std::string_view found;
  bool tied = false;
  for (std::string_view candidate : candidates) {
    if (candidate == name) continue;
    // Names far apart in length are far apart in edits.
    const int gap = int(candidate.size()) - int(name.size());
    if (gap > best || -gap > best) continue;
    const int distance = EditDistance(name, candidate);
    if (distance < best) {
      best = distance;
      found = candidate;
      tied = false;
    } else if (distance == best && candidate != found) {
      tied = true;
    }
  }
  // A name all of whose characters change is no slip of the hand.
  const bool near = best < int(name.size()) && best < int(found.size());
  return best <= limit && near && !tied ? std::string(found) : std::string();
}
