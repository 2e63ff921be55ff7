// The one place this folder reads what a plain state does on an event:
// which transition it takes and the member calls that transition makes,
// in the generated code's order. A stand-in until the model gives both.
#pragma once

#include <vector>

#include "model/model.h"

// One step of a transition as the generated code runs it.
struct SuiteStep {
  enum Kind { kSwitch, kEntry, kAction, kExit };
  Kind kind;
  const Name* name;  // the target for kSwitch, else the action
};

// The transition the plain state takes on event: its own, or that of the
// nearest superstate around it that has one; null when it ignores the
// event. *owner receives the state or superstate the transition is in.
const ModelNode* TakenTransition(const ModelNode* state, const Name* event,
                                 const ModelNode** owner);

// The steps of transition, written in owner, in the order its function
// runs them.
std::vector<SuiteStep> TransitionSteps(const ModelNode* owner,
                                       const ModelNode* transition);
