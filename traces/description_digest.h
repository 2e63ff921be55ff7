// The digest of a description's meaning (docs/traces.md): what a trace
// names so that it is never replayed on another machine unwarned.
#pragma once

#include <string>

// The canonical text of the model read last: its machine, context, initial
// state, states, transitions and entry and exit actions, one line each.
std::string CanonicalDescription();

// The 64-bit FNV-1a hash of CanonicalDescription(), in 16 lower-case
// hexadecimal digits.
std::string DescriptionDigest();
