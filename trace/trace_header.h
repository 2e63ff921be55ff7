// The trace wrapper of the model read last: <machine>Trace.h, a class
// template Traced<machine><Sink> derived from the generated machine class,
// with the sinks of trace/sinks.h. fsmgen's own files are untouched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "writer/output_file.h"

// The name of the wrapper's file: fsmgen's header name with "Trace" before
// its extension (pumpFsmTrace.h beside pumpFsm.h).
std::string TraceHeaderFileName();

// The members the wrapper adds to the machine class; an event of one of
// these names would clash with them.
bool IsTraceMemberName(std::string_view name);

// The names behind the numbers of a trace's events and states, in the
// wrapper's order (the machine class's forwarding functions and static
// instances); a state numbered past the last is none of the machine's.
std::vector<std::string_view> TracedEvents();
std::vector<std::string_view> TracedStates();

// Writes the wrapper of the model read last; digest is the description's
// (DescriptionDigest()).
void WriteTraceHeader(OutputFile& out, const std::string& digest);
