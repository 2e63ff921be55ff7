// The copy of a generated implementation that the build compiles, with
// #line directives that put each transition function and each call of the
// context's members at the description's line that wrote it, so that the
// compilers' errors and the debuggers' steps name that line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The file names the directives give, as they are to stand in the copy:
// the description's and the compiled copy's own.
struct DirectiveFiles {
  std::string description;
  std::string copy;
};

// A directive before the generated line that starts at offset: to the
// description's line (naming the description at the first of a stretch of
// such lines), or back to the copy's own line after the stretch.
struct LineDirective {
  size_t offset;
  int line;
  enum Kind { kFirstOfStretch, kInStretch, kBack } kind;
};

// The directives of the copy of generated (the .cpp fsmgen wrote for the
// model just read, with places kept), in the text's order: one before each
// line of a transition function that does not follow its predecessor's
// line in the description, and, after each state's functions, one back to
// the copy's own lines. False, with none, when the text is not what fsmgen
// writes for the model. Each line is checked as it is read, against the
// pieces the writer puts in it; nothing is copied.
bool FindLineDirectives(std::string_view generated,
                        std::vector<LineDirective>& directives);

// Writes on out the generated text with each directive before its line
// (with none, the text as it stands). False when a write fails, errno then
// telling why.
bool WriteDirectedCopy(std::string_view generated,
                       const std::vector<LineDirective>& directives,
                       const DirectiveFiles& files, FILE* out);

// A file name inside the string literal of a directive: backslashes and
// double quotes escaped. False for a name with a line end, which no
// directive can hold.
bool DirectiveFileName(std::string_view name, std::string& quoted);
