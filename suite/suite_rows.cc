#include "suite/suite_rows.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "suite/steps_adapter.h"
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

// The events a plain state takes: those of its own transitions and of the
// superstates around it, each once, in the order of eventNumber.
std::vector<size_t> EventsTaken(
    const ModelNode* state,
    const std::unordered_map<const Name*, size_t>& eventNumber) {
  std::vector<size_t> taken;
  for (const ModelNode* s = state; s != nullptr;) {
    ForEachTransition(s, [&](const ModelNode* t) {
      taken.push_back(eventNumber.at(EventOf(t)));
    });
    const Name* super = SuperstateOf(s);
    s = super == nullptr ? nullptr : FindState(super);
  }
  std::sort(taken.begin(), taken.end());
  taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
  return taken;
}

TransitionRow RowOf(const ModelNode* state, const Name* event, size_t number,
                    UniqueNames& names) {
  const ModelNode* owner = nullptr;
  const ModelNode* taken = TakenTransition(state, event, &owner);
  TransitionRow row{{}, StateName(state), number, StateName(state), {}};
  bool switches = false;
  for (const SuiteStep& step : TransitionSteps(owner, taken)) {
    if (step.kind == SuiteStep::kSwitch) {
      row.target = step.name;
      switches = true;
    } else {
      row.calls.push_back(step.name);
    }
  }
  const std::string head = Text(StateName(state)) + "_" + Text(event) + "_";
  row.name = names.Take(switches ? head + "goes_to_" + Text(row.target)
                                 : head + "stays");
  return row;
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
    for (size_t event : EventsTaken(state, eventNumber))
      rows.transitions.push_back(
          RowOf(state, rows.events[event], event, names));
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
