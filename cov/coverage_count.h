// What traces of a machine's runs covered, counted against its model: for
// every plain state, each transition it takes (its own and those it
// inherits from its superstates, once per plain state) with the times it
// was taken, how often the state was entered, and the events fired on it
// that it ignores. What a state takes for an event is the model's one rule
// (TransitionTaken); memory does not grow with the traces' length.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/transition_steps.h"
#include "traces/trace_reader.h"

struct TransitionCount {
  TakenTransition taken;
  uint64_t count = 0;
};

struct IgnoredCount {
  const Name* event;
  uint64_t count = 0;
};

struct StateCoverage {
  const ModelNode* state;
  std::vector<TransitionCount> transitions;  // TransitionsTaken's order
  uint64_t entered = 0;
  std::vector<IgnoredCount> ignored;  // in the order first fired
};

class CoverageCount {
 public:
  // The plain states of the model read last, nothing counted.
  CoverageCount();

  // The start of a trace: its first event's state was entered.
  void BeginTrace() { first_ = true; }
  // Counts one event; false, with why in problem, for an event or state
  // that the description has not.
  bool Count(const TraceStep& step, std::string& problem);

  const std::vector<StateCoverage>& states() const { return states_; }
  uint64_t events() const { return events_; }

 private:
  StateCoverage* Find(const std::string& name);
  StateCoverage* Find(const ModelNode* state);

  std::vector<StateCoverage> states_;  // the walk's pre-order
  std::unordered_map<const ModelNode*, size_t> index_;
  uint64_t events_ = 0;
  bool first_ = true;
};

// The transitions taken at least once, and all, over every plain state.
struct CoverageTotal {
  uint64_t taken = 0;
  uint64_t takeable = 0;
  double Percent() const {
    return takeable == 0 ? 100.0 : 100.0 * double(taken) / double(takeable);
  }
};
CoverageTotal Total(const std::vector<StateCoverage>& states);
CoverageTotal TotalOf(const StateCoverage& state);
