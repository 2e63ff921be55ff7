#include "suite/stand_ins.h"

#include <set>
#include <string_view>

#include "model/model.h"
#include "model/output_file_name.h"
#include "suite/text_sink.h"
#include "writer/emit.h"

namespace {

// Every action the description names: transitions', exit and entry
// actions, each once, in alphabetical order.
std::set<std::string_view> ActionNames() {
  std::set<std::string_view> names;
  auto add = [&names](const ModelNode* action) {
    names.insert(NameText(ActionName(action)));
  };
  ForEachState([&](const ModelNode* state) {
    ForEachTransition(state,
                      [&](const ModelNode* t) { ForEachAction(t, add); });
    ForEachExitAction(state, add);
  });
  ForEachEntryActionOwner([&](const EntryActionOwner* owner) {
    ForEachEntryAction(OwnerStateName(owner), [&](const EntryActionItem* i) {
      names.insert(NameText(EntryActionName(i)));
    });
  });
  return names;
}

std::string StandInText(std::string_view file) {
  TextSink out;
  const std::string_view machine = Model.FsmName, context = Model.ContextName;
  EMIT(out,
       "// A stand-in for %s, written by fsmgen-test from the description of\n"
       "// %s: its context class %s, each of whose actions only records its\n"
       "// name, so that the machine's test suite sees the calls it makes.\n",
       file, machine, context);
  EMIT(out,
       "#ifndef FSMGEN_TEST_CONTEXT_%s\n"
       "#define FSMGEN_TEST_CONTEXT_%s\n"
       "\n"
       "#include <string>\n"
       "#include <vector>\n"
       "\n"
       "class %s {\n"
       " public:\n"
       "  std::vector<std::string> %s;  // the actions called, in order\n",
       context, context, context, kCallLog);
  for (std::string_view action : ActionNames())
    EMIT(out, "  void %s() { %s.push_back(\"%s\"); }\n", action, kCallLog,
         action);
  EMIT(out,
       "};\n"
       "\n"
       "#endif\n");
  return std::move(out.text);
}

}  // namespace

std::vector<SuiteFile> StandInHeaders() {
  const std::string header = OutputFileName("h");
  const std::string implementation = OutputFileName("cpp");
  std::vector<SuiteFile> files;
  ForEachHeader([&](const Name* item) {
    const std::string name(NameText(item));
    if (name != header && name != implementation)
      files.push_back({name, StandInText(name)});
  });
  if (files.empty())
    files.push_back({kContextHeader, StandInText(kContextHeader)});
  return files;
}
