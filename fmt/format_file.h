// What fsmgen-fmt does with one file: format it to standard output, check
// it, show its diff, or rewrite it in place.
#pragma once

struct FormatOptions {
  bool check = false;    // report the file when it is not formatted
  bool diff = false;     // show a unified diff instead of the text
  bool inPlace = false;  // rewrite the file when formatting changes it
};

// Formats the file at path (standard input for a null path) as options say.
// Returns its status: 0 done (formatted, or already formatted), 1 refused
// (the error in the checker's form on standard error) or not formatted
// under check, 2 a read or write failed (named on standard error) or memory
// ran out. A refused or failed file is never written.
int FormatFile(const char* path, const FormatOptions& options);
