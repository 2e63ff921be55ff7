#include "writer/header_writer.h"

#include "model/model.h"
#include "writer/emit.h"

namespace {

void WriteStateClass(OutputFile& out, const ModelNode* node) {
  const std::string& fsm = Model.FsmName;
  EMIT(out, "\n");
  if (node->kind == NODE_STATE || node->kind == NODE_SUPERSTATE)
    EMIT(out, "class %s%sState : public %sState {\n", fsm, NameText(node->name),
         fsm);
  else
    EMIT(out, "class %s%sState : public %s%sState {\n", fsm,
         NameText(node->name), fsm, NameText(node->parent));
  EMIT(out, "public:\n");
  if (IsPlainStateKind(node->kind)) {
    EMIT(out, "  virtual const char* StateName() const\n");
    EMIT(out, "  {return(\"%s\");};\n", NameText(node->name));
  }
  for (const ModelNode* t = node->transitions; t != nullptr; t = t->next) {
    if (t->next != nullptr) __builtin_prefetch(t->next->event);
    EMIT(out, "  virtual void %s(%s&);\n", NameText(t->event), fsm);
  }
  EMIT(out, "};\n");
}

}  // namespace

void WriteHeader(OutputFile& out) {
  const std::string& fsm = Model.FsmName;
  EMIT(out, "#ifndef %s_H\n#define %s_H 1\n", fsm, fsm);
  EMIT(out, "#include <stddef.h>\n");
  EMIT(out, "\n");
  for (const NameEntry* e = Model.HeaderTable.head; e != nullptr; e = e->next)
    EMIT(out, "#include \"%s\"\n", NameText(e->name));
  EMIT(out, "class %s;\n", fsm);
  EMIT(out, "\n");
  EMIT(out, "class %sState {\n", fsm);
  EMIT(out, "public:\n");
  EMIT(out, "\n");
  EMIT(out, "  virtual const char* StateName() const = 0;\n");
  for (const NameEntry* e = Model.EventTable.head; e != nullptr; e = e->next)
    EMIT(out, "  virtual void %s(%s& s);\n", NameText(e->name), fsm);
  EMIT(out, "};\n");
  ForEachStateInPreorder(Model.TopStates, [&out](const ModelNode* node) {
    WriteStateClass(out, node);
  });
  EMIT(out, "\n");
  EMIT(out, "class %s : public %s {\n", fsm, Model.ContextName);
  EMIT(out, "  public:\n");
  ForEachPlainStateName([&](const Name* state) {
    EMIT(out, "  static %s%sState %sState;\n", fsm, NameText(state),
         NameText(state));
  });
  if (Model.HasInitialState) EMIT(out, "  %s();// default constructor\n", fsm);
  for (const NameEntry* e = Model.EventTable.head; e != nullptr; e = e->next)
    EMIT(out, "  void %s() {itsState->%s(*this);}\n", NameText(e->name),
         NameText(e->name));
  EMIT(out, "  void SetState(%sState& theState) {itsState=&theState;}\n", fsm);
  EMIT(out, "  %sState& GetState() const {return *itsState;};\n", fsm);
  EMIT(out, "  private:\n");
  EMIT(out, "    %sState* itsState;\n", fsm);
  EMIT(out, "};\n");
  EMIT(out, "\n");
  EMIT(out, "#endif /* !%s_H */\n", fsm);
}
