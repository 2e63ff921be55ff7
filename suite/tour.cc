#include "suite/tour.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "suite/name_numbers.h"

namespace {

// States and rows as numbers: 32 bits, so that the walk's arrays stay
// small enough to be read from the cache.
using Index = uint32_t;
constexpr Index kNone = UINT32_MAX;

// The states of the rows as numbers, each with its rows [begin, end).
struct Graph {
  std::vector<Index> begin, end;
  std::vector<Index> from, to;  // of each row, as state numbers
  NameNumbers numbers;

  Index NumberOf(const Name* state) {
    const Index n = Index(numbers.Of(state));
    if (n == begin.size()) {
      begin.push_back(0);
      end.push_back(0);
    }
    return n;
  }

  explicit Graph(const std::vector<TransitionRow>& rows) {
    from.reserve(rows.size());
    to.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const Index s = NumberOf(rows[i].state);
      if (end[s] == 0) begin[s] = Index(i);
      end[s] = Index(i + 1);
      from.push_back(s);
    }
    for (const TransitionRow& row : rows) to.push_back(NumberOf(row.target));
  }

  Index States() const { return Index(begin.size()); }
};

// The strongly connected components of the graph, numbered (Tarjan's,
// without recursion, so that long chains cost no stack).
std::vector<Index> Components(const Graph& g) {
  const Index n = g.States();
  std::vector<Index> index(n, kNone), low(n), component(n, kNone);
  std::vector<Index> stack, calls;  // calls: the states being visited
  std::vector<Index> next(n);       // the next row each one looks at
  std::vector<bool> onStack(n, false);
  Index counter = 0, components = 0;
  for (Index root = 0; root < n; ++root) {
    if (index[root] != kNone) continue;
    calls.push_back(root);
    while (!calls.empty()) {
      const Index s = calls.back();
      if (index[s] == kNone) {
        index[s] = low[s] = counter++;
        next[s] = g.begin[s];
        stack.push_back(s);
        onStack[s] = true;
      }
      if (next[s] < g.end[s]) {
        const Index t = g.to[next[s]++];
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
      for (Index t = kNone; t != s;) {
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

// Numbers by key, in one array: the items of key k are
// items[begin[k] .. begin[k + 1]).
struct Buckets {
  std::vector<Index> begin, items;
};

// For each i < count whose key(i) is not kNone, item(i) under key(i).
template <typename Key, typename Item>
Buckets BucketsOf(Index keys, Index count, Key key, Item item) {
  Buckets b;
  b.begin.assign(size_t{keys} + 2, 0);
  for (Index i = 0; i < count; ++i)
    if (const Index k = key(i); k != kNone) ++b.begin[k + 2];
  for (size_t k = 2; k < b.begin.size(); ++k) b.begin[k] += b.begin[k - 1];
  b.items.resize(b.begin.back());
  for (Index i = 0; i < count; ++i)
    if (const Index k = key(i); k != kNone) b.items[b.begin[k + 1]++] = item(i);
  b.begin.pop_back();
  return b;
}

// The walk: rows that stay in the component of their state (inside rows)
// are taken first; a row that leaves it, which no walk comes back from,
// only once the component has no other row left.
//
// Where the walk stands at a state with no row of its own left, it goes
// the shortest way to the nearest state that has one, the first such way
// in row order. Rather than search from there each time, it keeps for the
// component it is in each state's distance to the nearest state with an
// inside row to take, and mends the distances when states run out of
// rows. Distances only grow, so the mending of a whole walk costs about
// the rows times the longest distance. Going down the distances, the
// first row each time, gives the way a search from the state in row
// order would find.
class Walk {
 public:
  explicit Walk(const std::vector<TransitionRow>& rows)
      : g_(rows),
        component_(Components(g_)),
        workLeft_(kWorkPerRow * rows.size() + kLeastWork) {}

  Tour Run(const Name* initial) {
    Tour tour;
    tour.steps.reserve(2 * g_.to.size());  // as long as most tours are
    Index at = g_.NumberOf(initial);       // a state with no rows
    component_.resize(g_.States(), kNone);
    Prepare();
    for (;;) {
      Index row = Untaken(at, true);
      if (row == kNone && WayInside(at, tour.steps)) row = Untaken(at, true);
      if (row == kNone && workLeft_ != 0 && WayOut(at, tour.steps))
        row = Untaken(at, false);
      if (row == kNone) break;
      Take(row);
      tour.steps.push_back(row);
      at = g_.to[row];
    }
    for (size_t i = 0; i < taken_.size(); ++i)
      if (!taken_[i]) tour.unreached.push_back(i);
    return tour;
  }

 private:
  // Which rows stay inside, the counts of each state's untaken rows, the
  // states that each state's inside rows are entered from, and the states
  // of each component.
  void Prepare() {
    const Index n = g_.States(), rows = Index(g_.to.size());
    stays_.resize(rows);
    taken_.assign(rows, false);
    inside_.assign(n, 0);
    leaving_.assign(n, 0);
    for (Index i = 0; i < rows; ++i) {
      stays_[i] = component_[g_.to[i]] == component_[g_.from[i]];
      ++(stays_[i] ? inside_ : leaving_)[g_.from[i]];
    }
    enteredFrom_ = BucketsOf(
        n, rows, [this](Index i) { return stays_[i] ? g_.to[i] : kNone; },
        [this](Index i) { return g_.from[i]; });
    Index components = 0;
    for (Index c : component_)
      if (c != kNone) components = std::max(components, c + 1);
    members_ = BucketsOf(
        components, n, [this](Index s) { return component_[s]; },
        [](Index s) { return s; });
    distance_.assign(n, 0);
    listed_.assign(n, false);
    grew_.assign(n, false);
  }

  void Take(Index row) {
    taken_[row] = true;
    const Index s = g_.from[row];
    if (!stays_[row]) {
      --leaving_[s];
    } else if (--inside_[s] == 0 && component_[s] == field_) {
      --sources_;
      listed_[s] = true;
      list_.push_back(s);
    }
  }

  // A row of state not taken yet that stays in its component (inside) or
  // leaves it; none (kNone) when there is none.
  Index Untaken(Index state, bool inside) const {
    if ((inside ? inside_ : leaving_)[state] == 0) return kNone;
    Index found = kNone;
    for (Index i = g_.begin[state]; i < g_.end[state]; ++i) {
      if (taken_[i] || bool(stays_[i]) != inside) continue;
      // One that leads on to another row not taken saves a way back.
      const Index t = g_.to[i];
      if (inside_[t] + leaving_[t] > (t == state ? 1u : 0u)) return i;
      if (found == kNone) found = i;
    }
    return found;
  }

  // Appends to way the rows of the shortest way inside the component of
  // at to the nearest state with an untaken inside row, and moves at
  // there; false when none has one, or when the walk's work is spent
  // (then neither is changed).
  bool WayInside(Index& at, std::vector<size_t>& way) {
    if (component_[at] == kNone) return false;
    if (component_[at] != field_) MakeField(component_[at]);
    if (sources_ == 0 || !Mend()) return false;
    const size_t first = way.size();
    Index s = at;
    while (distance_[s] != 0) {
      Index i = g_.begin[s];
      while (!stays_[i] || distance_[g_.to[i]] + 1 != distance_[s]) ++i;
      Spend(i + 1 - g_.begin[s]);
      way.push_back(i);
      s = g_.to[i];
    }
    if (workLeft_ == 0) {
      way.resize(first);
      return false;
    }
    at = s;
    return true;
  }

  // The distances in component c, from every state with an inside row to
  // take (a search from all of them along the rows backwards).
  void MakeField(Index c) {
    field_ = c;
    sources_ = 0;
    list_.clear();
    queue_.clear();
    for (Index k = members_.begin[c]; k < members_.begin[c + 1]; ++k) {
      const Index s = members_.items[k];
      listed_[s] = false;
      distance_[s] = kNone;
      if (inside_[s] != 0) {
        distance_[s] = 0;
        queue_.push_back(s);
        ++sources_;
      }
    }
    for (size_t head = 0; head < queue_.size(); ++head) {
      const Index s = queue_[head];
      for (Index k = enteredFrom_.begin[s]; k < enteredFrom_.begin[s + 1];
           ++k) {
        const Index u = enteredFrom_.items[k];
        if (distance_[u] != kNone) continue;
        distance_[u] = distance_[s] + 1;
        queue_.push_back(u);
      }
    }
    Spend(queue_.size());
  }

  void Spend(size_t work) { workLeft_ -= std::min(workLeft_, work); }

  // Gives the states whose distance grew since the listed states ran out
  // of rows their distances now: first it finds them, nearest first (a
  // state keeps its distance while a row leads to one a step nearer whose
  // distance stays), then it sets their distances, smallest first, from
  // those of the states around them whose distance stayed. The states of
  // a component all reach one another, so while it has a row to take
  // every distance stays finite. False when the work is spent.
  bool Mend() {
    grown_.clear();
    for (Index d = 0; !list_.empty(); ++d) {
      next_.clear();
      for (Index s : list_) {
        listed_[s] = false;
        if (Keeps(s)) continue;
        grown_.push_back(s);
        grew_[s] = true;
        ForEachEnteredFrom(s, [&](Index u) {
          if (distance_[u] == d + 1 && !listed_[u]) {
            listed_[u] = true;
            next_.push_back(u);
          }
        });
      }
      list_.swap(next_);
    }
    // Each grown state from its neighbours whose distance stayed, then from
    // one another, nearest first: levels_[d] holds those given d.
    Index nearest = kNone;
    for (Index s : grown_) {
      distance_[s] = kNone;
      for (Index i = g_.begin[s]; i < g_.end[s]; ++i)
        if (stays_[i] && !grew_[g_.to[i]])
          distance_[s] = std::min(distance_[s], distance_[g_.to[i]] + 1);
      Spend(g_.end[s] - g_.begin[s] + 1);
      if (distance_[s] == kNone) continue;
      Level(distance_[s]).push_back(s);
      nearest = std::min(nearest, distance_[s]);
    }
    for (Index d = nearest; d < levels_.size(); ++d) {
      for (size_t k = 0; k < levels_[d].size(); ++k) {
        const Index s = levels_[d][k];
        if (!grew_[s] || distance_[s] != d) continue;  // set from nearer
        grew_[s] = false;
        ForEachEnteredFrom(s, [&](Index u) {
          if (grew_[u] && d + 1 < distance_[u]) {
            distance_[u] = d + 1;
            Level(d + 1).push_back(u);
          }
        });
      }
      levels_[d].clear();
    }
    return workLeft_ != 0;
  }

  std::vector<Index>& Level(Index d) {
    if (levels_.size() <= d) levels_.resize(size_t{d} + 1);
    return levels_[d];
  }

  // Whether state s keeps its distance, those nearer having been decided.
  bool Keeps(Index s) {
    if (inside_[s] != 0) return true;
    Spend(g_.end[s] - g_.begin[s] + 1);
    for (Index i = g_.begin[s]; i < g_.end[s]; ++i)
      if (stays_[i] && !grew_[g_.to[i]] &&
          distance_[g_.to[i]] + 1 == distance_[s])
        return true;
    return false;
  }

  // Calls visit(u) for each state u an inside row enters s from.
  template <typename Visit>
  void ForEachEnteredFrom(Index s, Visit visit) {
    Spend(enteredFrom_.begin[s + 1] - enteredFrom_.begin[s]);
    for (Index k = enteredFrom_.begin[s]; k < enteredFrom_.begin[s + 1]; ++k)
      visit(enteredFrom_.items[k]);
  }

  // Appends to way the rows of the shortest way inside the component of
  // at to the nearest state with an untaken leaving row, the first in row
  // order, and moves at there; false when none has one. Once for each
  // component the walk leaves, so it costs the rows once in all.
  bool WayOut(Index& at, std::vector<size_t>& way) {
    ++search_;
    seen_.resize(g_.States(), 0);
    via_.resize(g_.States());
    seen_[at] = search_;
    via_[at] = kNone;
    queue_.assign(1, at);
    for (size_t head = 0; head < queue_.size(); ++head) {
      const Index s = queue_[head];
      if (leaving_[s] != 0) {
        const size_t first = way.size();
        for (Index t = s; via_[t] != kNone; t = g_.from[via_[t]])
          way.push_back(via_[t]);
        std::reverse(way.begin() + first, way.end());
        at = s;
        return true;
      }
      for (Index i = g_.begin[s]; i < g_.end[s]; ++i) {
        const Index t = g_.to[i];
        if (!stays_[i] || seen_[t] == search_) continue;
        seen_[t] = search_;
        via_[t] = i;
        queue_.push_back(t);
      }
    }
    return false;
  }

  Graph g_;
  std::vector<Index> component_;
  std::vector<uint8_t> stays_, taken_;   // of each row
  std::vector<Index> inside_, leaving_;  // each state's rows untaken
  Buckets enteredFrom_;                  // by inside rows
  Buckets members_;                      // the states of each component
  // The distances of the component field_ (kNone: none yet), with the
  // number of its states that have an inside row to take, and the states
  // that ran out of them since the distances were last mended.
  Index field_ = kNone, sources_ = 0;
  std::vector<Index> distance_, list_;
  std::vector<uint8_t> listed_;
  // The mending's states whose distance grew, and its queue of them by
  // their distances.
  std::vector<Index> grown_, next_;
  std::vector<uint8_t> grew_;
  std::vector<std::vector<Index>> levels_;
  // The work the walk may do, counted in states and rows looked at, the
  // ways it goes included: the mending costs about the rows times the
  // longest distance, and the ways about the rows times the length of a
  // way back, both small but in a machine whose rows lead far from where
  // they start (a long cycle whose states all lead back to one). There
  // the walk ends once the work is spent and leaves the rest of the rows
  // unreached, so that neither the time nor the tour grows with the
  // square of the rows. Counted, not timed, so the tour is the same on
  // every run.
  static constexpr size_t kWorkPerRow = 64, kLeastWork = 100000;
  size_t workLeft_;
  Index search_ = 0;
  std::vector<Index> seen_, via_, queue_;
};

}  // namespace

Tour GreedyTour(const std::vector<TransitionRow>& rows, const Name* initial) {
  return Walk(rows).Run(initial);
}
