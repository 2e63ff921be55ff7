/*
 * Writes the header in a fixed order: the include guard, an include line per header of the model,
 * a forward declaration of the machine, the state base class, one class per node of ForEachState,
 * and the machine class. The base class has a pure virtual name method and a virtual handler per
 * event. The machine class derives from the model's context, holds a pointer to the current state
 * and forwards each event to that state, passing itself.
 */
#include "writer/header_writer.h"

#include "model/generated_names.h"
#include "model/model.h"
#include "model/prefetch.h"
#include "writer/emit.h"

// The generated names come from model/generated_names.h, their fixed parts
// spelled by its macros inside the templates: FSMGEN_STATE_SUFFIX ends the
// state base class (<machine>State), each state class
// (<machine><state>State) and each static instance (<state>State).

namespace {

// A node with a superstate derives from that superstate's class, any other from the state base
// class. Only plain states override the name method, and each transition declares an override of
// its event's handler.
void WriteStateClass(OutputFile& out, const ModelNode* node,
                     TransitionsAhead& ahead) {
  const std::string& fsm = Model.FsmName;
  const std::string_view state = NameText(StateName(node));
  EMIT(out, "\n");
  // With fsm Door, state Open and superstate Active, this writes "class DoorOpen", the suffix, " :
  // public DoorActive" and the suffix again.
  if (const Name* superstate = SuperstateOf(node))
    EMIT(out,
         "class %s%s" FSMGEN_STATE_SUFFIX " : public %s%s" FSMGEN_STATE_SUFFIX
         " {\n",
         fsm, state, fsm, NameText(superstate));
  else
    EMIT(out,
         "class %s%s" FSMGEN_STATE_SUFFIX " : public %s" FSMGEN_STATE_SUFFIX
         " {\n",
         fsm, state, fsm);
  EMIT(out, "public:\n");
  if (IsPlainState(node)) {
    EMIT(out, "  virtual const char* " FSMGEN_STATE_NAME "() const\n");
    EMIT(out, "  {return(\"%s\");};\n", state);
  }
  ForEachTransition(node, [&](const ModelNode* t) {
    ahead.Next();
    EMIT(out, "  virtual void %s(%s&);\n", NameText(EventOf(t)), fsm);
  });
  EMIT(out, "};\n");
}

}  // namespace

void WriteHeader(OutputFile& out) {
  const std::string& fsm = Model.FsmName;
  EMIT(out,
       "#ifndef %s" FSMGEN_GUARD_SUFFIX "\n#define %s" FSMGEN_GUARD_SUFFIX
       " 1\n",
       fsm, fsm);
  EMIT(out, "#include <stddef.h>\n");
  EMIT(out, "\n");
  ForEachHeader([&](const Name* header) {
    EMIT(out, "#include \"%s\"\n", NameText(header));
  });
  EMIT(out, "class %s;\n", fsm);
  EMIT(out, "\n");
  EMIT(out, "class %s" FSMGEN_STATE_SUFFIX " {\n", fsm);
  EMIT(out, "public:\n");
  EMIT(out, "\n");
  EMIT(out, "  virtual const char* " FSMGEN_STATE_NAME "() const = 0;\n");
  ForEachEvent([&](const Name* event) {
    EMIT(out, "  virtual void %s(%s& s);\n", NameText(event), fsm);
  });
  EMIT(out, "};\n");
  // One TransitionsAhead, passed by reference, serves the whole walk, so each WriteStateClass call
  // continues from where the previous one left off.
  TransitionsAhead ahead(TransitionsAhead::kEvents);
  ForEachState([&out, &ahead](const ModelNode* node) {
    WriteStateClass(out, node, ahead);
  });
  EMIT(out, "\n");
  EMIT(out, "class %s : public %s {\n", fsm, Model.ContextName);
  EMIT(out, "  public:\n");
  // Each plain state gets a static instance of its own class, named after the state; the
  // implementation file defines these instances.
  ForEachPlainStateName([&](const Name* state) {
    EMIT(out,
         "  static %s%s" FSMGEN_STATE_SUFFIX " %s" FSMGEN_STATE_SUFFIX ";\n",
         fsm, NameText(state), NameText(state));
  });
  // Declared only when there is an initial state; the implementation writer defines it under the
  // same test.
  if (HasInitialState()) EMIT(out, "  %s();// default constructor\n", fsm);
  ForEachEvent([&](const Name* event) {
    // For an event open this writes "void open()", whose body calls open(*this) on the current
    // state.
    EMIT(out, "  void %s() {" FSMGEN_STATE_POINTER "->%s(*this);}\n",
         NameText(event), NameText(event));
  });
  EMIT(out,
       "  void " FSMGEN_SET_STATE "(%s" FSMGEN_STATE_SUFFIX
       "& theState) {" FSMGEN_STATE_POINTER "=&theState;}\n",
       fsm);
  EMIT(out,
       "  %s" FSMGEN_STATE_SUFFIX "& " FSMGEN_GET_STATE
       "() const {return *" FSMGEN_STATE_POINTER ";};\n",
       fsm);
  EMIT(out, "  private:\n");
  EMIT(out, "    %s" FSMGEN_STATE_SUFFIX "* " FSMGEN_STATE_POINTER ";\n", fsm);
  EMIT(out, "};\n");
  EMIT(out, "\n");
  EMIT(out, "#endif /* !%s" FSMGEN_GUARD_SUFFIX " */\n", fsm);
}
