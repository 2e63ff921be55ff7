// What a description's own test suite checks, worked out from the model:
// a row for each transition that each plain state takes, one for the
// events each plain state ignores, and the tour from the initial state.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "model/model.h"

// One transition as one plain state takes it: the machine put in state,
// event fired, then target is its state and calls the member calls made.
struct TransitionRow {
  std::string_view name;  // State_Event_goes_to_Target, State_Event_stays
  const Name* state;
  size_t event;  // in SuiteRows::events
  const Name* target;
  size_t firstCall, endCall;  // the calls, in SuiteRows::calls
};

// The events a plain state ignores: those no transition row of it takes.
struct IgnoringRow {
  std::string_view name;  // State_ignores_other_events
  const Name* state;
};

// The text of the rows' names, kept where it is while it lives: moving it
// moves no name.
class KeptText {
 public:
  std::string_view Keep(std::string_view name);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0, room_ = 0;  // of the last block
};

struct SuiteRows {
  std::vector<const Name*> events;  // in the order the text names them first
  std::vector<TransitionRow> transitions;  // by state in pre-order, then event
  std::vector<IgnoringRow> ignoring;       // the plain states in pre-order
  std::vector<const Name*> calls;          // of all transition rows
  // The tour from the initial state (none without one): the transition
  // rows it takes, in order, and those it does not reach, in row order.
  const Name* initial = nullptr;
  std::vector<size_t> tour;
  std::vector<size_t> unreached;
  KeptText names;  // the rows' names
};

// The rows of the model just read and accepted.
SuiteRows BuildSuiteRows();
