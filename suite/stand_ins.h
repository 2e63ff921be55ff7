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

// What a description without a Header item gets instead: a header of the
// recording context that the suite includes before the machine's header
// and the machine's .cpp must be compiled with (-include).
constexpr const char kContextHeader[] = "fsmgen_test_context.h";

// One stand-in for each Header item of the model just read, in the order
// the machine's header includes them, each defining the whole context
// (all under one include guard, named after the context class); the
// Header items that name the machine's
// own files are left to fsmgen. Without any other, kContextHeader.
std::vector<SuiteFile> StandInHeaders();
