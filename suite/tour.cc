#include "suite/tour.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// The rows of one state: [begin, end) in the row list.
struct StateRows {
  size_t begin = 0, end = 0;
  size_t next = 0;  // the first row not yet taken, or end
};

class Walk {
 public:
  Walk(const std::vector<TransitionRow>& rows) : rows_(rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      StateRows& s = states_[rows[i].state];
      if (s.end == 0) s.begin = s.next = i;
      s.end = i + 1;
    }
    taken_.assign(rows.size(), false);
  }

  // The state's first row not taken yet, or none (SIZE_MAX).
  size_t Untaken(const Name* state) {
    auto found = states_.find(state);
    if (found == states_.end()) return SIZE_MAX;
    StateRows& s = found->second;
    while (s.next < s.end && taken_[s.next]) ++s.next;
    return s.next < s.end ? s.next : SIZE_MAX;
  }

  // The rows of the shortest way from state to the nearest state with a
  // row not taken; false when no state reachable has one.
  bool WayOn(const Name* state, std::vector<size_t>& way) {
    std::unordered_map<const Name*, size_t> via;  // the row that reached it
    std::vector<const Name*> queue{state};
    via[state] = SIZE_MAX;
    for (size_t head = 0; head < queue.size(); ++head) {
      const Name* at = queue[head];
      if (Untaken(at) != SIZE_MAX) {
        way.clear();
        for (const Name* s = at; via[s] != SIZE_MAX; s = rows_[via[s]].state)
          way.push_back(via[s]);
        std::reverse(way.begin(), way.end());
        return true;
      }
      auto found = states_.find(at);
      if (found == states_.end()) continue;
      for (size_t i = found->second.begin; i < found->second.end; ++i)
        if (via.emplace(rows_[i].target, i).second)
          queue.push_back(rows_[i].target);
    }
    return false;
  }

  Tour Run(const Name* initial) {
    Tour tour;
    std::vector<size_t> way;
    for (const Name* at = initial;;) {
      size_t row = Untaken(at);
      if (row == SIZE_MAX) {
        if (!WayOn(at, way)) break;
        tour.steps.insert(tour.steps.end(), way.begin(), way.end());
        if (!way.empty()) at = rows_[way.back()].target;
        row = Untaken(at);
      }
      taken_[row] = true;
      tour.steps.push_back(row);
      at = rows_[row].target;
    }
    for (size_t i = 0; i < rows_.size(); ++i)
      if (!taken_[i]) tour.unreached.push_back(i);
    return tour;
  }

 private:
  const std::vector<TransitionRow>& rows_;
  std::unordered_map<const Name*, StateRows> states_;
  std::vector<bool> taken_;
};

}  // namespace

Tour GreedyTour(const std::vector<TransitionRow>& rows, const Name* initial) {
  return Walk(rows).Run(initial);
}
