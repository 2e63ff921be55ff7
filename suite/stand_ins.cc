#include "suite/stand_ins.h"

#include <algorithm>
#include <string_view>

#include "model/model.h"
#include "model/output_file_name.h"
#include "suite/name_numbers.h"
#include "suite/text_sink.h"
#include "writer/emit.h"

namespace {

// Every action the description names: transitions', exit and entry
// actions, each once, in alphabetical order.
std::vector<std::string_view> ActionNames() {
  NameNumbers seen;
  std::vector<std::string_view> names;
  auto add = [&](const Name* name) {
    // NameNumbers gives an unseen name the next number, which equals names.size() before the push,
    // so only the first sighting is added; for names a, b, a the numbers are 0, 1, 0, and the
    // third call compares 0 with 2 and is skipped.
    if (seen.Of(name) == names.size()) names.push_back(NameText(name));
  };
  ForEachState([&](const ModelNode* state) {
    ForEachTransition(state, [&](const ModelNode* t) {
      ForEachAction(t, [&](const ModelNode* a) { add(ActionName(a)); });
    });
    ForEachExitAction(state, [&](const ModelNode* a) { add(ActionName(a)); });
  });
  ForEachEntryActionOwner([&](const EntryActionOwner* owner) {
    ForEachEntryAction(OwnerStateName(owner), [&](const EntryActionItem* i) {
      add(EntryActionName(i));
    });
  });
  // Sorting by text makes the order of the class's members independent of the order in which
  // states and actions are visited.
  std::sort(names.begin(), names.end());
  return names;
}

// The context class itself, kContextHeader.
std::string ContextText() {
  TextSink out;
  const std::string_view machine = Model.FsmName, context = Model.ContextName;
  EMIT(out,
       "// The recording context of %s, written by fsmgen-test from its\n"
       "// description: the context class %s, each of whose actions only\n"
       "// records its name, so that the machine's test suite sees the calls\n"
       "// it makes.\n",
       machine, context);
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
  // An action Run becomes `void Run() { _fsmgenCalls.push_back("Run"); }`, so the log holds the
  // calls in the order the machine makes them.
  for (std::string_view action : ActionNames())
    EMIT(out, "  void %s() { %s.push_back(\"%s\"); }\n", action, kCallLog,
         action);
  EMIT(out,
       "};\n"
       "\n"
       "#endif\n");
  return out.Take();
}

// A stand-in of a Header item: the context, from beside it.
std::string StandInText(std::string_view file) {
  TextSink out;
  EMIT(out,
       "// A stand-in for %s, written by fsmgen-test: the recording context\n"
       "// of %s.\n"
       "#include \"%s\"\n",
       file, Model.FsmName, kContextHeader);
  return out.Take();
}

// Visits the names of the Header items that get a stand-in: all but those
// naming the machine's own files, which fsmgen writes.
template <typename Visit>
void ForEachStandIn(Visit visit) {
  // The machine's own file names are worked out once, and each Header item is compared with them
  // by text.
  const std::string header = OutputFileName("h");
  const std::string implementation = OutputFileName("cpp");
  ForEachHeader([&](const Name* item) {
    const std::string_view name = NameText(item);
    if (name != header && name != implementation) visit(name);
  });
}

}  // namespace

bool HeaderIncludesStandIn() {
  bool any = false;
  ForEachStandIn([&any](std::string_view) { any = true; });
  return any;
}

std::vector<SuiteFile> StandInHeaders() {
  std::vector<SuiteFile> files;
  ForEachStandIn([&](std::string_view name) {
    if (name != kContextHeader)
      files.push_back({std::string(name), StandInText(name)});
  });
  files.push_back({kContextHeader, ContextText()});
  return files;
}
