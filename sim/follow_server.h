// fsmgen-sim --follow: the page served on 127.0.0.1 only, with each line
// added to a trace file pushed to it as a Server-Sent Event while the
// program that writes the trace runs.
#pragma once

#include <string>

// Serves page at / and the trace's events at /events on 127.0.0.1:port (a
// free port when port is 0), naming the address on standard error. A
// request whose Host is not that address is refused (403), any other path
// is not found (404). Each client of /events gets the trace from its start:
// "head" with the trace's first line, a message with each event line as
// the trace writers write it, "problem" with each malformed line ({"line",
// "what"}), and "reset" when the file was truncated or replaced, whose
// lines then come again from the start. Returns 0 once the last client of
// /events has been gone for two seconds, or on SIGINT or SIGTERM; 1 when
// the address cannot be bound, after saying why.
int FollowTrace(const std::string& page, const std::string& tracePath,
                int port);
