// How the programs around fsmgen read their one description: the file a
// command line names, or a text in memory.
#pragma once

#include <string_view>

#include "base/run.h"

// Reads the description at path (standard input for none or "-"), as
// fsmgen does, with the line-numbered messages, the stray characters and
// the fatal messages on standard error, where a tool whose standard output
// carries its product wants them; keepPlaces for the checker's findings or
// the transitions' lines. Returns the run's status, or 2 after reporting
// "<program>: <file>: <error text>" when the file cannot be opened.
int ReadToolDescription(const char* path, const char* program, bool keepPlaces);

// Reads the description text, printing nothing (the refusal's record, when
// given, still tells); returns the run's status.
int ReadDescriptionText(std::string_view text, bool keepPlaces,
                        Refusal* refused = nullptr);
