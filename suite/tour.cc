#include "suite/tour.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr size_t kNone = SIZE_MAX;

// The states of the rows as numbers, each with its rows [begin, end).
struct Graph {
  std::vector<size_t> begin, end;
  std::vector<size_t> from, to;  // of each row, as state numbers
  std::unordered_map<const Name*, size_t> number;

  size_t NumberOf(const Name* state) {
    auto [at, added] = number.emplace(state, begin.size());
    if (added) {
      begin.push_back(0);
      end.push_back(0);
    }
    return at->second;
  }

  explicit Graph(const std::vector<TransitionRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const size_t s = NumberOf(rows[i].state);
      if (end[s] == 0) begin[s] = i;
      end[s] = i + 1;
      from.push_back(s);
    }
    for (const TransitionRow& row : rows) to.push_back(NumberOf(row.target));
  }
};

// The strongly connected components of the graph, numbered (Tarjan's,
// without recursion, so that long chains cost no stack).
std::vector<size_t> Components(const Graph& g) {
  const size_t n = g.begin.size();
  std::vector<size_t> index(n, kNone), low(n), component(n, kNone);
  std::vector<size_t> stack, calls;  // calls: the states being visited
  std::vector<size_t> next(n);       // the next row each one looks at
  std::vector<bool> onStack(n, false);
  size_t counter = 0, components = 0;
  for (size_t root = 0; root < n; ++root) {
    if (index[root] != kNone) continue;
    calls.push_back(root);
    while (!calls.empty()) {
      const size_t s = calls.back();
      if (index[s] == kNone) {
        index[s] = low[s] = counter++;
        next[s] = g.begin[s];
        stack.push_back(s);
        onStack[s] = true;
      }
      if (next[s] < g.end[s]) {
        const size_t t = g.to[next[s]++];
        if (index[t] == kNone)
          calls.push_back(t);
        else if (onStack[t])
          low[s] = std::min(low[s], index[t]);
        continue;
      }
      calls.pop_back();
      if (!calls.empty())
        low[calls.back()] = std::min(low[calls.back()], low[s]);
      if (low[s] != index[s]) continue;
      for (size_t t = kNone; t != s;) {
        t = stack.back();
        stack.pop_back();
        onStack[t] = false;
        component[t] = components;
      }
      ++components;
    }
  }
  return component;
}

// The walk: rows that stay in the component of their state are taken
// first; a row that leaves it, which no walk comes back from, only once
// the component has no other row left.
class Walk {
 public:
  explicit Walk(const std::vector<TransitionRow>& rows)
      : g_(rows),
        component_(Components(g_)),
        taken_(rows.size(), false),
        searchBudget_(kSearchesPerRow * rows.size() + kLeastSearches) {}

  Tour Run(const Name* initial) {
    Tour tour;
    std::vector<size_t> way;
    size_t at = g_.NumberOf(initial);  // a state with no rows
    component_.resize(g_.begin.size(), kNone);
    for (;;) {
      size_t row = Untaken(at, true);
      if (row == kNone && WayOn(at, true, way)) {
        Follow(way, tour, at);
        row = Untaken(at, true);
      }
      if (row == kNone && WayOn(at, false, way)) {
        Follow(way, tour, at);
        row = Untaken(at, false);
      }
      if (row == kNone) break;
      taken_[row] = true;
      tour.steps.push_back(row);
      at = g_.to[row];
    }
    for (size_t i = 0; i < taken_.size(); ++i)
      if (!taken_[i]) tour.unreached.push_back(i);
    return tour;
  }

 private:
  bool Stays(size_t row) const {
    return component_[g_.to[row]] == component_[g_.from[row]];
  }

  // A row of state not taken yet that stays in its component (inside) or
  // leaves it; none (kNone) when there is none.
  size_t Untaken(size_t state, bool inside) const {
    size_t found = kNone;
    for (size_t i = g_.begin[state]; i < g_.end[state]; ++i) {
      if (taken_[i] || Stays(i) != inside) continue;
      // One that leads on to another row not taken saves a way back.
      if (HasUntaken(g_.to[i], i)) return i;
      if (found == kNone) found = i;
    }
    return found;
  }

  // Whether state has a row not taken besides row.
  bool HasUntaken(size_t state, size_t row) const {
    for (size_t i = g_.begin[state]; i < g_.end[state]; ++i)
      if (!taken_[i] && i != row) return true;
    return false;
  }

  // The rows of the shortest way inside the component of state to the
  // nearest state with an untaken row of that kind; false when none has.
  bool WayOn(size_t state, bool inside, std::vector<size_t>& way) {
    // via_[s], the row that reached s, holds for this search only while
    // seen_[s] is its number.
    ++search_;
    seen_.resize(g_.begin.size(), 0);
    via_.resize(g_.begin.size());
    seen_[state] = search_;
    via_[state] = kNone;
    queue_.assign(1, state);
    for (size_t head = 0; head < queue_.size(); ++head) {
      if (searched_++ == searchBudget_) return false;
      const size_t s = queue_[head];
      if (Untaken(s, inside) != kNone) {
        way.clear();
        for (size_t t = s; via_[t] != kNone; t = g_.from[via_[t]])
          way.push_back(via_[t]);
        std::reverse(way.begin(), way.end());
        return true;
      }
      for (size_t i = g_.begin[s]; i < g_.end[s]; ++i) {
        const size_t t = g_.to[i];
        if (!Stays(i) || seen_[t] == search_) continue;
        seen_[t] = search_;
        via_[t] = i;
        queue_.push_back(t);
      }
    }
    return false;
  }

  void Follow(const std::vector<size_t>& way, Tour& tour, size_t& at) {
    tour.steps.insert(tour.steps.end(), way.begin(), way.end());
    if (!way.empty()) at = g_.to[way.back()];
  }

  Graph g_;
  std::vector<size_t> component_;
  std::vector<bool> taken_;
  size_t search_ = 0;
  // The states the searches for a way on have looked at, and how many they
  // may: on a large machine whose last rows lie far apart the walk ends
  // there, its work linear in the rows, and leaves those rows unreached.
  // Counted, not timed, so the tour is the same on every run.
  static constexpr size_t kSearchesPerRow = 16, kLeastSearches = 100000;
  size_t searched_ = 0;
  const size_t searchBudget_;
  std::vector<size_t> seen_, via_, queue_;
};

}  // namespace

Tour GreedyTour(const std::vector<TransitionRow>& rows, const Name* initial) {
  return Walk(rows).Run(initial);
}
