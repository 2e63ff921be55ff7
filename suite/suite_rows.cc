#include "suite/suite_rows.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/transition_steps.h"
#include "suite/tour.h"

namespace {

std::string Text(const Name* name) { return std::string(NameText(name)); }

// Makes each row name unique, a later repeat getting _2, _3, ...; the
// names stay the same for the same description.
class UniqueNames {
 public:
  std::string Take(std::string name) {
    if (taken_.insert(name).second) return name;
    for (int n = 2;; ++n) {
      std::string numbered = name + "_" + std::to_string(n);
      if (taken_.insert(numbered).second) return numbered;
    }
  }

 private:
  std::unordered_set<std::string> taken_;
};

// The events in the order of their first mention in the text.
std::vector<const Name*> EventsInTextOrder() {
  std::vector<const Name*> events;
  ForEachEvent([&](const Name* event) { events.push_back(event); });
  std::reverse(events.begin(), events.end());
  return events;
}

TransitionRow RowOf(const ModelNode* state, const TakenTransition& taken,
                    size_t event, UniqueNames& names) {
  TransitionRow row{{}, StateName(state), event, taken.stateAfter, {}};
  bool switches = false;
  ForEachStep(taken.owner, taken.transition, [&](const TransitionStep& step) {
    if (step.kind == StepKind::kSwitch)
      switches = true;
    else
      row.calls.push_back(step.name);
  });
  const std::string head =
      Text(StateName(state)) + "_" + Text(EventOf(taken.transition)) + "_";
  row.name = names.Take(switches ? head + "goes_to_" + Text(row.target)
                                 : head + "stays");
  return row;
}

// The rows of a plain state: each transition it takes, by event in the
// order of eventNumber.
void AddRowsOf(const ModelNode* state,
               const std::unordered_map<const Name*, size_t>& eventNumber,
               UniqueNames& names, std::vector<TransitionRow>& rows) {
  std::vector<std::pair<size_t, TakenTransition>> taken;
  for (const TakenTransition& t : TransitionsTaken(state))
    taken.emplace_back(eventNumber.at(EventOf(t.transition)), t);
  std::sort(taken.begin(), taken.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [event, t] : taken)
    rows.push_back(RowOf(state, t, event, names));
}

}  // namespace

SuiteRows BuildSuiteRows() {
  SuiteRows rows;
  rows.events = EventsInTextOrder();
  std::unordered_map<const Name*, size_t> eventNumber;
  for (size_t i = 0; i < rows.events.size(); ++i)
    eventNumber[rows.events[i]] = i;
  UniqueNames names;
  ForEachState([&](const ModelNode* state) {
    if (!IsPlainState(state)) return;
    AddRowsOf(state, eventNumber, names, rows.transitions);
    rows.ignoring.push_back(
        {names.Take(Text(StateName(state)) + "_ignores_other_events"),
         StateName(state)});
  });
  if (HasInitialState()) {
    rows.initial = InitialStateName();
    Tour tour = GreedyTour(rows.transitions, rows.initial);
    rows.tour = std::move(tour.steps);
    rows.unreached = std::move(tour.unreached);
  }
  return rows;
}
