// The model of the last accepted description as the JSON document that the
// simulator page runs.
#pragma once

#include <string>

// {"machine", "context", "version", "initial" (a name or null),
//  "members": the names of the machine's own members that the page runs
//    as the generated code does, {"getState", "setState"},
//  "events": names in order of first mention,
//  "states": records in pre-order, each {"name", "drawing" (the class of
//    its node or cluster in the diagram), "superstate" (bool), "parent"
//    (the enclosing superstate's name or null), "entry": the entry actions
//    recorded for the name, "exit": the exit actions,
//    "transitions": in list order, each {"event", "target", "actions",
//      "number" (as the drawing numbers it), "drawing" (the class of its
//      edge in the diagram)}}}.
// Script-safe text (see ScriptJson).
std::string SimulatorModelJson();
