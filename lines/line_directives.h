// The copy of a generated implementation that the build compiles, with
// #line directives that put each transition function and each call of the
// context's members at the description's line that wrote it, so that the
// compilers' errors and the debuggers' steps name that line.
#pragma once

#include <sys/stat.h>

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

// The generated text, read from a stream that can be rewound (a file) a
// line at a time, into a buffer that holds the longest line, so that a
// text of any size costs the same memory; read again from the start for a
// second pass, unless the buffer holds it all. Keeps the first failure of
// a read, errno then telling why.
class GeneratedText {
 public:
  explicit GeneratedText(FILE* in);

  // Reads the first block; false when that read fails.
  bool Start();
  // The next line with its newline (a last line may have none); false at
  // the end of the text or after a failed read. The line stays valid until
  // the next call.
  bool Next(std::string_view& line);
  // Back to the first line. A file read again that is not the one read
  // before (another size or time of change) fails as a read does.
  void Rewind();
  bool Failed() const { return failed_; }
  // Whether the failure is that change.
  bool Changed() const { return changed_; }

 private:
  // Reads more after what the buffer holds, the line being read moved to
  // its start; false at the end of the stream or on a failure.
  bool Fill();

  FILE* in_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  size_t begin_ = 0, end_ = 0;  // the line last read
  size_t filled_ = 0;
  bool slid_ = false;  // whether the buffer lost the text's start
  bool failed_ = false;
  bool changed_ = false;
  // The file's size and time of change when it was first read.
  struct stat read_ = {};
};

// What became of a copy: written, or not, a read of the generated text or
// a write of the copy having failed (errno then telling why), or the
// generated file changed between its two readings.
enum class CopyStatus { kWritten, kReadFailed, kWriteFailed, kChanged };

// Writes on out the copy of generated (from its first line), the .cpp
// fsmgen wrote for the model just read, with places kept, that names files
// in its directives: a directive before each line of a transition function
// that does not follow its predecessor's line in the description, and,
// after each state's functions, one back to the copy's own lines. The text
// as it stands when it is not what fsmgen writes for the model, or with no
// files. Each line is checked against the pieces the writer puts in it,
// once to tell and, generated rewound, once to write; only the lines being
// read are kept.
CopyStatus WriteWithLineDirectives(GeneratedText& generated,
                                   const DirectiveFiles* files, FILE* out);

// A file name inside the string literal of a directive: backslashes and
// double quotes escaped. False for a name with a line end, which no
// directive can hold.
bool DirectiveFileName(std::string_view name, std::string& quoted);
