#include "writer/implementation_writer.h"

#include "base/escape_quotes.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/prefetch.h"
#include "writer/emit.h"

namespace {

void WriteCall(OutputFile& out, const Name* function) {
  EMIT(out, "  s.%s();\n", NameText(function));
}

void WriteTransitionBodies(OutputFile& out, const ModelNode* node) {
  const std::string& fsm = Model.FsmName;
  PrefetchFirst(node);
  ForEachTransition(node, [&](const ModelNode* t) {
    PrefetchAhead(t);
    EMIT(out, "void %s%s" FSMGEN_STATE_SUFFIX "::%s(%s& s) {\n", fsm,
         NameText(StateName(node)), NameText(EventOf(t)), fsm);
    if (!StaysIn(t, node)) {
      EMIT(out, "  s." FSMGEN_SET_STATE "(%s::%s" FSMGEN_STATE_SUFFIX ");\n",
           fsm, NameText(TargetOf(t)));
      ForEachEntryAction(TargetOf(t), [&](const EntryActionItem* i) {
        WriteCall(out, EntryActionName(i));
      });
    }
    ForEachAction(t,
                  [&](const ModelNode* a) { WriteCall(out, ActionName(a)); });
    ForEachExitAction(
        node, [&](const ModelNode* a) { WriteCall(out, ActionName(a)); });
    EMIT(out, "}\n");
  });
  EMIT(out, "\n");
}

}  // namespace

void WriteImplementation(OutputFile& out, const std::string& headerFileName) {
  const std::string& fsm = Model.FsmName;
  EMIT(out, "#include \"%s\"\n", headerFileName);
  EMIT(out, "\n");
  EMIT(out, "static char _versID[] = \"%s\";\n",
       EscapeQuotes(Model.VersionText));
  EMIT(out, "\n");
  ForEachPlainStateName([&](const Name* state) {
    EMIT(out, "%s%s" FSMGEN_STATE_SUFFIX " %s::%s" FSMGEN_STATE_SUFFIX ";\n",
         fsm, NameText(state), fsm, NameText(state));
  });
  EMIT(out, "\n");
  ForEachEvent([&](const Name* event) {
    EMIT(out, "void %s" FSMGEN_STATE_SUFFIX "::%s( %s& ) {}\n", fsm,
         NameText(event), fsm);
  });
  EMIT(out, "\n");
  ForEachState(
      [&out](const ModelNode* node) { WriteTransitionBodies(out, node); });
  if (HasInitialState()) {
    EMIT(out,
         "%s::%s() : " FSMGEN_STATE_POINTER "(&%s" FSMGEN_STATE_SUFFIX ") {\n",
         fsm, fsm, NameText(InitialStateName()));
    EMIT(out, "}\n");
  }
}
