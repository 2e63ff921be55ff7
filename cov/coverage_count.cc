/*
 * Builds one StateCoverage per plain state that ForEachState visits, with a zeroed TransitionCount
 * for each entry of TransitionsTaken, then lets Count credit trace steps to them. Each step's
 * from-state names the row. The first accepted step after BeginTrace counts an entry. A matching
 * transition is counted and, unless StaysIn holds, so is an entry into its target. Any other event
 * is tallied as ignored. TotalOf and Total turn the counts into taken/takeable pairs.
 */
#include "cov/coverage_count.h"

#include <string_view>

CoverageCount::CoverageCount() {
  ForEachState([this](const ModelNode* state) {
    if (!IsPlainState(state)) return;
    StateCoverage coverage{state, {}, 0, {}};
    for (const TakenTransition& taken : TransitionsTaken(state))
      coverage.transitions.push_back({taken, 0});
    // The index stores positions, not pointers, because later push_backs may reallocate states_.
    index_[state] = states_.size();
    states_.push_back(std::move(coverage));
  });
}

StateCoverage* CoverageCount::Find(const std::string& name) {
  const Name* found = FindName(name);
  const ModelNode* state = found != nullptr ? FindState(found) : nullptr;
  return state != nullptr ? Find(state) : nullptr;
}

StateCoverage* CoverageCount::Find(const ModelNode* state) {
  const auto found = index_.find(state);
  return found == index_.end() ? nullptr : &states_[found->second];
}

bool CoverageCount::Count(const TraceStep& step, std::string& problem) {
  StateCoverage* from = Find(step.from);
  const Name* event = FindName(step.event);
  if (from == nullptr) {
    problem = "\"" + step.from + "\" is no plain state of the description";
    return false;
  }
  // A name that resolves but for which FirstTransitionOn finds nothing is refused with the same
  // message as an unknown name.
  if (event == nullptr || FirstTransitionOn(event) == nullptr) {
    problem = "\"" + step.event + "\" is no event of the description";
    return false;
  }
  // Only accepted steps reach here. A refused first step leaves first_ set, so the next accepted
  // one still counts the entry.
  ++events_;
  if (first_) ++from->entered;
  first_ = false;
  // The first match in TransitionsTaken order wins. A target that Find does not know gets no
  // entry.
  for (TransitionCount& t : from->transitions)
    if (EventOf(t.taken.transition) == event) {
      ++t.count;
      if (!StaysIn(t.taken.transition, t.taken.owner))
        if (StateCoverage* to = Find(FindState(t.taken.stateAfter)))
          ++to->entered;
      return true;
    }
  for (IgnoredCount& ignored : from->ignored)
    if (ignored.event == event) {
      ++ignored.count;
      return true;
    }
  // An unseen event is appended with count 1, which keeps first-fired order.
  from->ignored.push_back({event, 1});
  return true;
}

// For example, counts {3, 0, 1} give taken 2, takeable 3.
CoverageTotal TotalOf(const StateCoverage& state) {
  CoverageTotal total;
  for (const TransitionCount& t : state.transitions) {
    ++total.takeable;
    if (t.count > 0) ++total.taken;
  }
  return total;
}

// An inherited transition adds once per plain state that takes it.
CoverageTotal Total(const std::vector<StateCoverage>& states) {
  CoverageTotal total;
  for (const StateCoverage& state : states) {
    const CoverageTotal own = TotalOf(state);
    total.taken += own.taken;
    total.takeable += own.takeable;
  }
  return total;
}
