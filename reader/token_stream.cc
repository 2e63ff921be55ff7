#include "reader/token_stream.h"

#include <cstdio>
#include <new>

#include "base/input_file.h"
#include "base/run.h"
#include "reader/scanner.h"
#include "reader/syntax.h"

namespace {

TokenStream* Current = nullptr;  // the stream being read

void RecordToken(int code) {
  if (code == 0) {
    Current->endRead = true;
    return;
  }
  Current->tokens.push_back({code, static_cast<uint32_t>(MatchBegin()),
                             static_cast<uint32_t>(MatchEnd())});
}

void RecordStray(char) {
  Current->strays.push_back(static_cast<uint32_t>(MatchBegin()));
}

// Reads text with fsmgen's scanner, and its grammar when parse is set,
// recording the tokens and strays; nothing is printed.
int Read(std::string_view text, bool parse, Refusal& refusal) {
  FILE* in = OpenText(text);
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.strayRecorder = RecordStray;
  const int status =
      RunSyntax(in, settings, parse, RecordToken, &refusal, &Current->expected);
  std::fclose(in);
  return status;
}

}  // namespace

TokenStream ReadTokens(std::string_view text, bool parse) {
  TokenStream stream;
  if (text.size() >= UINT32_MAX) {
    // coverage: unreachable, no test can afford a text of 4 GiB
    stream.message = "description too large to format";
    stream.status = 2;  // coverage: unreachable, as above
    return stream;      // coverage: unreachable, as above
  }                     // coverage: unreachable, as above
  Current = &stream;
  Refusal refusal;
  stream.status = Read(text, parse, refusal);
  Current = nullptr;
  stream.stoppedAt = SourcePos{TokenLine, TokenColumn};
  if (stream.status == 1) stream.message = "parse error";
  if (stream.status == 2) stream.message = refusal.message;
  stream.outOfMemory = refusal.kind == Refusal::kOutOfMemory;
  return stream;
}
