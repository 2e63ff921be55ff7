// fsmgen-trace --decode: the dump of a ring-buffer sink (docs/traces.md)
// turned into a trace, with the names of the model read last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct RingDecoding {
  std::string trace;  // the JSON Lines trace, head first
  // Each line skipped, as "<name>:<line>: <what>"; a refusal of the whole
  // dump (another machine or digest, no dump head) as its only message.
  std::vector<std::string> problems;
  bool refused = false;
};

// Decodes the dump text, named name in the messages; digest is the
// description's.
RingDecoding DecodeRing(std::string_view text, std::string_view name,
                        const std::string& digest);
