// The model of the last accepted description as the JSON document that the
// simulator page runs.
#pragma once

#include <string>

// {"machine", "context", "version", "initial" (a name or null),
//  "events": names in order of first mention,
//  "states": records in pre-order, each {"name", "superstate" (bool),
//    "parent" (the enclosing superstate's name or null), "entry": the entry
//    actions recorded for the name, "exit": the exit actions,
//    "transitions": in list order, each {"event", "target", "actions"}}}.
// Every text is escaped for a script element (see JsonString).
std::string SimulatorModelJson();
