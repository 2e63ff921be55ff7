/*
 * Runs fsmgen's scanner, alone or under the parser, over a text held in memory. It records each
 * token's code and offsets and each stray character's offset into a TokenStream. The scanner
 * reports through globals, so Current points at the stream only while it is read. Error output is
 * sent for that time to a memory stream, whose text becomes the message of a fatal status 2;
 * status 1 is a parse error.
 */
#include "fmt/token_stream.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "base/run.h"
#include "reader/scanner.h"
#include "reader/syntax.h"

namespace {

TokenStream* Current = nullptr;  // the stream being read

void RecordToken(int code) {
  // Code 0 ends the input and is not recorded.
  if (code == 0) return;
  Current->tokens.push_back({code, static_cast<uint32_t>(MatchBegin()),
                             static_cast<uint32_t>(MatchEnd())});
}

void RecordStray(char) {
  Current->strays.push_back(static_cast<uint32_t>(MatchBegin()));
}

// The fatal message the scanner printed, without its newline.
std::string Caught(char* text, size_t size) {
  std::string message(text, size);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

// Only the tokens: the scan alone, up to the end of input.
int Scan(void (*tokenRead)(int)) {
  int token;
  do tokenRead(token = NextToken());
  while (token != 0);
  return 0;
}

int Parse(std::string_view text, bool parse, char** fatal, size_t* fatalSize) {
  static char empty;
  FILE* in = text.empty()
                 ? fmemopen(&empty, 0, "r")
                 : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  FILE* errors = open_memstream(fatal, fatalSize);
  // Failing to open either memory stream is reported as running out of memory.
  if (in == nullptr || errors == nullptr) throw std::bad_alloc();
  // The scanner's error output and stray callback are swapped in for this read and restored after
  // it, and line numbering restarts at 1 for each text.
  FILE* const previousErrorOut = ErrorOut;
  ErrorOut = errors;
  StrayRecorder = RecordStray;
  LineNumber = 1;
  ResetScanner(in);
  // A fatal error during the scan or parse is caught here; the returned status becomes the
  // stream's.
  const int status = RunProtected([parse] {
    EndRun(parse ? ParseSyntax(RecordToken) : Scan(RecordToken));
  });
  StrayRecorder = nullptr;
  ErrorOut = previousErrorOut;
  // Closing the memory stream sets fatal and fatalSize, which Caught reads afterwards.
  std::fclose(errors);
  std::fclose(in);
  return status;
}

}  // namespace

TokenStream ReadTokens(std::string_view text, bool parse) {
  TokenStream stream;
  // Offsets are kept as uint32_t, so a text this large is refused with status 2 before it is
  // scanned.
  if (text.size() >= UINT32_MAX) {
    stream.status = 2;
    stream.message = "description too large to format";
    return stream;
  }
  Current = &stream;
  char* fatal = nullptr;
  size_t fatalSize = 0;
  stream.status = Parse(text, parse, &fatal, &fatalSize);
  Current = nullptr;
  stream.stoppedAt = SourcePos{TokenLine, TokenColumn};
  if (stream.status == 1) stream.message = "parse error";
  if (stream.status == 2) stream.message = Caught(fatal, fatalSize);
  std::free(fatal);
  return stream;
}
