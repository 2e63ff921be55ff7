#include "writer/implementation_writer.h"

#include "model/model.h"
#include "writer/prefetch.h"

namespace {

void WriteCall(OutputFile& out, const Name* function) {
  Emit(out, "  s.%s();\n", {function->text});
}

void WriteTransitionBodies(OutputFile& out, const ModelNode* node) {
  const std::string& fsm = Model.FsmName;
  PrefetchFirst(node->transitions);
  for (const ModelNode* t = node->transitions; t != nullptr; t = t->next) {
    PrefetchAhead(t);
    Emit(out, "void %s%sState::%s(%s& s) {\n",
         {fsm, node->name->text, t->event->text, fsm});
    if (t->name != node->name) {  // names are interned: same text, same Name
      Emit(out, "  s.SetState(%s::%sState);\n", {fsm, t->name->text});
      if (const EntryActionOwner* owner = FindEntryActions(t->name))
        for (const EntryActionItem* i = owner->entryActions; i; i = i->next)
          WriteCall(out, i->name);
    }
    for (const ModelNode* a = t->actions; a != nullptr; a = a->next)
      WriteCall(out, a->action);
    for (const ModelNode* a = node->exitActions; a != nullptr; a = a->next)
      WriteCall(out, a->action);
    Emit(out, "}\n");
  }
  Emit(out, "\n");
}

}  // namespace

std::string EscapeVersion(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

void WriteImplementation(OutputFile& out, const std::string& headerFileName) {
  const std::string& fsm = Model.FsmName;
  Emit(out, "#include \"%s\"\n", {headerFileName});
  Emit(out, "\n");
  Emit(out, "static char _versID[] = \"%s\";\n",
       {EscapeVersion(Model.VersionText)});
  Emit(out, "\n");
  for (const NameEntry* e = Model.StateTable.head; e != nullptr; e = e->next)
    if (e->node != nullptr && IsPlainStateKind(e->node->kind))
      Emit(out, "%s%sState %s::%sState;\n",
           {fsm, e->name->text, fsm, e->name->text});
  Emit(out, "\n");
  for (const NameEntry* e = Model.EventTable.head; e != nullptr; e = e->next)
    Emit(out, "void %sState::%s( %s& ) {}\n", {fsm, e->name->text, fsm});
  Emit(out, "\n");
  ForEachStateInPreorder(Model.TopStates, [&out](const ModelNode* node) {
    WriteTransitionBodies(out, node);
  });
  if (Model.HasInitialState) {
    Emit(out, "%s::%s() : itsState(&%sState) {\n",
         {fsm, fsm, Model.InitialStateName->text});
    Emit(out, "}\n");
  }
}
