// The recording context: stand-ins for the headers a machine's header
// includes, which together define its context class with every action the
// description names as a member that records its name and does nothing
// else, so that fsmgen's own two files compile against it unchanged.
#pragma once

#include <string>
#include <vector>

struct SuiteFile {
  std::string name;  // in the output folder
  std::string text;
};

// The member of the context class that holds the names of the actions
// called, in order: no name of a description begins with '_'.
constexpr const char kCallLog[] = "_fsmgenCalls";

// The recording context as a header of its own, written beside the
// stand-ins: a description without a Header item includes nothing, so its
// suite includes this before the machine's header, and the machine's .cpp
// is compiled with it put first (-include), as fsmgen_add_tests does.
constexpr const char kContextHeader[] = "fsmgen_test_context.h";

// One stand-in for each Header item of the model just read, in the order
// the machine's header includes them, each including kContextHeader (the
// Header items that name the machine's own files are left to fsmgen);
// then kContextHeader, the context class under an include guard named
// after it.
std::vector<SuiteFile> StandInHeaders();

// Whether the machine's header includes a stand-in: a Header item names
// another file than the machine's own.
bool HeaderIncludesStandIn();
