/*
 * Writes the implementation in a fixed order: an include of the header under the name given, the
 * version string, definitions of the static state instances, empty base-class handlers for every
 * event, one function per transition with its steps, and, when there is an initial state, a
 * constructor that starts there.
 */
#include "writer/implementation_writer.h"

#include "base/escape_quotes.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/prefetch.h"
#include "model/transition_steps.h"
#include "writer/emit.h"

namespace {

// The line of one step: the switch to the target's static instance, or
// the call of an action.
void WriteStep(OutputFile& out, const std::string& fsm,
               const TransitionStep& step) {
  // The switch template takes two fields, the machine and the target, and the call template takes
  // one; EMIT's static_assert rejects a template whose count of "%s" differs.
  if (step.kind == StepKind::kSwitch)
    EMIT(out, FSMGEN_SWITCH_STEP, fsm, NameText(step.name));
  else
    EMIT(out, FSMGEN_CALL_STEP, NameText(step.name));
}

void WriteTransitionBodies(OutputFile& out, const ModelNode* node,
                           TransitionsAhead& ahead) {
  const std::string& fsm = Model.FsmName;
  ForEachTransition(node, [&](const ModelNode* t) {
    ahead.Next();
    EMIT(out, FSMGEN_TRANSITION_HEAD, fsm, NameText(StateName(node)),
         NameText(EventOf(t)), fsm);
    // The steps become lines between the head and the end, in the order ForEachStep yields them.
    ForEachStep(node, t,
                [&](const TransitionStep& step) { WriteStep(out, fsm, step); });
    EMIT(out, FSMGEN_TRANSITION_END);
  });
  EMIT(out, "\n");
}

}  // namespace

void WriteImplementation(OutputFile& out, const std::string& headerFileName) {
  const std::string& fsm = Model.FsmName;
  EMIT(out, "#include \"%s\"\n", headerFileName);
  EMIT(out, "\n");
  // Escaped because the version text lands inside a string literal of the generated code.
  EMIT(out, "static char _versID[] = \"%s\";\n",
       EscapeQuotes(Model.VersionText));
  EMIT(out, "\n");
  ForEachPlainStateName([&](const Name* state) {
    EMIT(out, "%s%s" FSMGEN_STATE_SUFFIX " %s::%s" FSMGEN_STATE_SUFFIX ";\n",
         fsm, NameText(state), fsm, NameText(state));
  });
  EMIT(out, "\n");
  ForEachEvent([&](const Name* event) {
    // These empty bodies are what a state inherits for an event it has no transition on, so that
    // event does nothing.
    EMIT(out, "void %s" FSMGEN_STATE_SUFFIX "::%s( %s& ) {}\n", fsm,
         NameText(event), fsm);
  });
  EMIT(out, "\n");
  TransitionsAhead ahead(TransitionsAhead::kSteps);
  ForEachState([&out, &ahead](const ModelNode* node) {
    WriteTransitionBodies(out, node, ahead);
  });
  if (HasInitialState()) {
    // With fsm Door and initial state Idle, the pointer starts at the address of Idle's static
    // instance.
    EMIT(out,
         "%s::%s() : " FSMGEN_STATE_POINTER "(&%s" FSMGEN_STATE_SUFFIX ") {\n",
         fsm, fsm, NameText(InitialStateName()));
    EMIT(out, "}\n");
  }
}
