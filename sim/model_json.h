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
//      "steps": what its function runs, in order, each {"kind" ("switch",
//        "entry", "action" or "exit"), "name" (the target's, the action's)},
//      "number" (as the drawing numbers it), "drawing" (the class of its
//      edge in the diagram)},
//    and for a plain state "takes": the transition that each event it does
//      not ignore runs, {"event", "number"}, its own first, then those of
//      its superstates outwards}.
// Script-safe text (see ScriptJson).
std::string SimulatorModelJson();
