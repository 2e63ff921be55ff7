#include "writer/header_writer.h"

#include "model/model.h"

namespace {

void WriteStateClass(OutputFile& out, const ModelNode* node) {
  const std::string& fsm = Model.FsmName;
  Emit(out, "\n");
  if (node->kind == NODE_STATE || node->kind == NODE_SUPERSTATE)
    Emit(out, "class %s%sState : public %sState {\n",
         {fsm, NameText(node->name), fsm});
  else
    Emit(out, "class %s%sState : public %s%sState {\n",
         {fsm, NameText(node->name), fsm, NameText(node->parent)});
  Emit(out, "public:\n");
  if (IsPlainStateKind(node->kind)) {
    Emit(out, "  virtual const char* StateName() const\n");
    Emit(out, "  {return(\"%s\");};\n", {NameText(node->name)});
  }
  for (const ModelNode* t = node->transitions; t != nullptr; t = t->next) {
    if (t->next != nullptr) __builtin_prefetch(t->next->event);
    Emit(out, "  virtual void %s(%s&);\n", {NameText(t->event), fsm});
  }
  Emit(out, "};\n");
}

}  // namespace

void WriteHeader(OutputFile& out) {
  const std::string& fsm = Model.FsmName;
  Emit(out, "#ifndef %s_H\n#define %s_H 1\n", {fsm, fsm});
  Emit(out, "#include <stddef.h>\n");
  Emit(out, "\n");
  for (const NameEntry* e = Model.HeaderTable.head; e != nullptr; e = e->next)
    Emit(out, "#include \"%s\"\n", {NameText(e->name)});
  Emit(out, "class %s;\n", {fsm});
  Emit(out, "\n");
  Emit(out, "class %sState {\n", {fsm});
  Emit(out, "public:\n");
  Emit(out, "\n");
  Emit(out, "  virtual const char* StateName() const = 0;\n");
  for (const NameEntry* e = Model.EventTable.head; e != nullptr; e = e->next)
    Emit(out, "  virtual void %s(%s& s);\n", {NameText(e->name), fsm});
  Emit(out, "};\n");
  ForEachStateInPreorder(Model.TopStates, [&out](const ModelNode* node) {
    WriteStateClass(out, node);
  });
  Emit(out, "\n");
  Emit(out, "class %s : public %s {\n", {fsm, Model.ContextName});
  Emit(out, "  public:\n");
  ForEachPlainStateName([&](const Name* state) {
    Emit(out, "  static %s%sState %sState;\n",
         {fsm, NameText(state), NameText(state)});
  });
  if (Model.HasInitialState)
    Emit(out, "  %s();// default constructor\n", {fsm});
  for (const NameEntry* e = Model.EventTable.head; e != nullptr; e = e->next)
    Emit(out, "  void %s() {itsState->%s(*this);}\n",
         {NameText(e->name), NameText(e->name)});
  Emit(out, "  void SetState(%sState& theState) {itsState=&theState;}\n",
       {fsm});
  Emit(out, "  %sState& GetState() const {return *itsState;};\n", {fsm});
  Emit(out, "  private:\n");
  Emit(out, "    %sState* itsState;\n", {fsm});
  Emit(out, "};\n");
  Emit(out, "\n");
  Emit(out, "#endif /* !%s_H */\n", {fsm});
}
