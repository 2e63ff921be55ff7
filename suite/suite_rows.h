// What a description's own test suite checks, worked out from the model:
// a row for each transition that each plain state takes, one for the
// events each plain state ignores, and the tour from the initial state.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/model.h"

// One transition as one plain state takes it: the machine put in state,
// event fired, then target is its state and calls the member calls made.
struct TransitionRow {
  std::string name;  // State_Event_goes_to_Target, State_Event_stays
  const Name* state;
  size_t event;  // in SuiteRows::events
  const Name* target;
  std::vector<const Name*> calls;
};

// The events a plain state ignores: those no transition row of it takes.
struct IgnoringRow {
  std::string name;  // State_ignores_other_events
  const Name* state;
};

struct SuiteRows {
  std::vector<const Name*> events;  // in the order the text names them first
  std::vector<TransitionRow> transitions;  // by state in pre-order, then event
  std::vector<IgnoringRow> ignoring;       // the plain states in pre-order
  // The tour from the initial state (none without one): the transition
  // rows it takes, in order, and those it does not reach, in row order.
  const Name* initial = nullptr;
  std::vector<size_t> tour;
  std::vector<size_t> unreached;
};

// The rows of the model just read and accepted.
SuiteRows BuildSuiteRows();
