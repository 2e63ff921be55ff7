// The parser of the description language and the entry of one run.
#pragma once

#include <cstdio>

#include "base/source_pos.h"

struct Name;

// Reads one description from in, building the model. At its closing brace
// refuses targets that name no plain state, then calls complete (when there
// is one). Returns the run's exit status: 0 accepted, 1 refused (syntax or
// model error, or an error of complete), 2 a fatal scanner condition. Resets
// the scanner and the model first, so runs can follow one another in one
// process.
int RunDescription(FILE* in, void (*complete)());

// Reads the whole description; 0 when it was accepted, 1 after a syntax
// error.
int ParseDescription();

// Prints "Line <LineNumber>:<text>" on the message stream.
void ReportParseMessage(const char* text);

// Grammar actions that are more than one assignment.
void CompleteDescription(SourcePos stateList);
void SetVersionText(const Name* line, SourcePos at);
void SetFsmName(const Name* name, SourcePos at);
void SetContextName(const Name* name, SourcePos at);
