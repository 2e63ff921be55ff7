// The copy of a generated implementation that the build compiles, with
// #line directives that put each transition function and each call of the
// context's members at the description's line that wrote it, so that the
// compilers' errors and the debuggers' steps name that line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The file names the directives give, as they are to stand in the copy:
// the description's and the compiled copy's own.
struct DirectiveFiles {
  std::string description;
  std::string copy;
};

// What became of a copy: written, or not, a read of the generated text or
// a write of the copy having failed (errno then telling why).
enum class CopyStatus { kWritten, kReadFailed, kWriteFailed };

// Writes on out the copy of the generated text that the stream generated
// holds from its start, the .cpp fsmgen wrote for the model just read,
// with places kept, that names files in its directives: a directive before
// each line of a transition function that does not follow its
// predecessor's line in the description, and, after each state's
// functions, one back to the copy's own lines. The text as it stands when
// it is not what fsmgen writes for the model, or with no files. Each line
// is checked against the pieces the writer puts in it, once to tell and,
// the stream read again from its start, once to write; only the line being
// read is kept, so generated must be a stream that can be rewound.
CopyStatus WriteWithLineDirectives(FILE* generated, const DirectiveFiles* files,
                                   FILE* out);

// A file name inside the string literal of a directive: backslashes and
// double quotes escaped. False for a name with a line end, which no
// directive can hold.
bool DirectiveFileName(std::string_view name, std::string& quoted);
