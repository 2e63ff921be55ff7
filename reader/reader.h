// The parser of the description language and the entry of one run.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/run.h"
#include "base/source_pos.h"

struct Name;

// What a program asks of one run of the reader.
struct RunSettings {
  // Where the line-numbered messages and the stray characters go, and where
  // the fatal ones go; null for nowhere (the refusal's record still tells).
  FILE* messages = stdout;
  FILE* errors = stderr;
  // Whether the model keeps the place of each name, for findings.
  bool keepPlaces = false;
  // When set, receives each stray character (at TokenLine and TokenColumn)
  // in place of its copy on messages.
  void (*strayRecorder)(char c) = nullptr;
  // When set, receives the text of each block comment skipped.
  void (*blockCommentRecorder)(const char* text, size_t length) = nullptr;
  // Whether the scanner may run ahead of the parser (reader/scan_ahead.h),
  // for speed: only for a program that reads no scanner offsets and no
  // scanner state after the run (fsmgen, fsmgen-line-directives).
  bool scanAhead = false;
  // Called at the closing brace once the targets are checked: fsmgen's
  // writer; none for the programs that only read the model.
  void (*complete)() = nullptr;
};

// Reads one description from in, building the model. At its closing brace
// refuses targets that name no plain state, then calls the completion.
// Returns the run's exit status: 0 accepted, 1 refused (syntax or model
// error, or an error of the completion), 2 a fatal scanner condition or
// memory run out; the refusal's record goes to *refused when given. Resets
// the scanner and the model first and leaves every setting as it found it,
// so runs can follow one another in one process.
int RunDescription(FILE* in, const RunSettings& settings,
                   Refusal* refused = nullptr);

// Reads the whole description; 0 when it was accepted, 1 after a syntax
// error.
int ParseDescription();

// Grammar actions that are more than one assignment.
void CompleteDescription(SourcePos stateList);
void SetVersionText(const Name* line, SourcePos at);
void SetFsmName(const Name* name, SourcePos at);
void SetContextName(const Name* name, SourcePos at);
