#include "writer/implementation_writer.h"

#include "base/escape_quotes.h"
#include "model/model.h"
#include "writer/emit.h"
#include "writer/prefetch.h"

namespace {

void WriteCall(OutputFile& out, const Name* function) {
  EMIT(out, "  s.%s();\n", NameText(function));
}

void WriteTransitionBodies(OutputFile& out, const ModelNode* node) {
  const std::string& fsm = Model.FsmName;
  PrefetchFirst(node->transitions);
  for (const ModelNode* t = node->transitions; t != nullptr; t = t->next) {
    PrefetchAhead(t);
    EMIT(out, "void %s%sState::%s(%s& s) {\n", fsm, NameText(node->name),
         NameText(t->event), fsm);
    if (t->name != node->name) {  // names are interned: same text, same Name
      EMIT(out, "  s.SetState(%s::%sState);\n", fsm, NameText(t->name));
      if (const EntryActionOwner* owner = FindEntryActions(t->name))
        for (const EntryActionItem* i = owner->entryActions; i; i = i->next)
          WriteCall(out, i->name);
    }
    for (const ModelNode* a = t->actions; a != nullptr; a = a->next)
      WriteCall(out, a->action);
    for (const ModelNode* a = node->exitActions; a != nullptr; a = a->next)
      WriteCall(out, a->action);
    EMIT(out, "}\n");
  }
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
    EMIT(out, "%s%sState %s::%sState;\n", fsm, NameText(state), fsm,
         NameText(state));
  });
  EMIT(out, "\n");
  for (const NameEntry* e = Model.EventTable.head; e != nullptr; e = e->next)
    EMIT(out, "void %sState::%s( %s& ) {}\n", fsm, NameText(e->name), fsm);
  EMIT(out, "\n");
  ForEachStateInPreorder(Model.TopStates, [&out](const ModelNode* node) {
    WriteTransitionBodies(out, node);
  });
  if (Model.HasInitialState) {
    EMIT(out, "%s::%s() : itsState(&%sState) {\n", fsm, fsm,
         NameText(Model.InitialStateName));
    EMIT(out, "}\n");
  }
}
