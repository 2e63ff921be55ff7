#include "reader/token_stream.h"

#include <cstdio>
#include <new>

#include "base/input_file.h"
#include "base/run.h"
#include "reader/scanner.h"
#include "reader/syntax.h"

namespace {

TokenSink* Sink = nullptr;  // where the text being read goes

void SinkToken(int code) {
  Sink->Token(code, static_cast<uint32_t>(MatchBegin()),
              static_cast<uint32_t>(MatchEnd()));
}

void SinkStray(char) { Sink->Stray(static_cast<uint32_t>(MatchBegin())); }

// Reads text with fsmgen's scanner, and its grammar when parse is set,
// handing the tokens and strays to sink; nothing is printed.
int Read(std::string_view text, bool parse, TokenSink& sink, Refusal& refusal,
         std::vector<int>* expected) {
  FILE* in = OpenText(text);
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.strayRecorder = SinkStray;
  Sink = &sink;
  const int status =
      RunSyntax(in, settings, parse, SinkToken, &refusal, expected);
  Sink = nullptr;
  std::fclose(in);
  return status;
}

// Keeps what is read in a stream.
class StreamSink : public TokenSink {
 public:
  explicit StreamSink(TokenStream& stream) : stream_(stream) {}
  void Token(int code, uint32_t begin, uint32_t end) override {
    if (code == 0)
      stream_.endRead = true;
    else
      stream_.tokens.push_back({begin, end, static_cast<int16_t>(code)});
  }
  void Stray(uint32_t at) override { stream_.strays.push_back(at); }

 private:
  TokenStream& stream_;
};

}  // namespace

// What is not a blank, a line end or a stray character begins a comment;
// the scanner took it whole, so it ends at its newline ("//") or at the
// last "*/" of its line ("/*").
void FindComments(std::string_view text, uint32_t at, uint32_t end,
                  const std::vector<uint32_t>& strays, size_t& stray,
                  std::vector<TextComment>& comments) {
  while (at < end) {
    while (stray < strays.size() && strays[stray] < at) ++stray;
    const char c = text[at];
    if ((stray < strays.size() && strays[stray] == at) || c == '\n' ||
        c == ' ' || c == '\t') {
      ++at;
    } else if (text.compare(at, 2, "//") == 0) {
      const uint32_t newline = static_cast<uint32_t>(text.find('\n', at));
      comments.push_back({at, newline, true});
      at = newline + 1;
    } else {
      const size_t lineEnd = text.find('\n', at + 2);
      const std::string_view line = text.substr(
          at + 2, (lineEnd == std::string_view::npos ? end : lineEnd) - at - 2);
      const uint32_t close =
          at + 2 + static_cast<uint32_t>(line.rfind("*/")) + 2;
      comments.push_back({at, close, false});
      at = close;
    }
  }
}

namespace {

// The comments of the stream's text. Where the read stopped before the end
// of input (a fatal condition of the scanner, a token out of place) the
// text behind the last token was not read: the comments are looked for up
// to that token only.
void FindComments(std::string_view text, TokenStream& stream) {
  size_t stray = 0;
  uint32_t at = 0;
  for (const TextToken& token : stream.tokens) {
    FindComments(text, at, token.begin, stream.strays, stray, stream.comments);
    at = token.end;
  }
  if (stream.endRead)
    FindComments(text, at, static_cast<uint32_t>(text.size()), stream.strays,
                 stray, stream.comments);
}

}  // namespace

TokenStream ReadTokens(std::string_view text, bool parse, bool nodes) {
  TokenStream stream;
  if (text.size() >= UINT32_MAX) {
    stream.status = 2;
    stream.message = "description too large to format";
    return stream;
  }
  // Room for the tokens of an ordinary text, a token every four bytes or
  // more, so that a large one does not grow by doubling; room never filled
  // costs address space only.
  stream.tokens.reserve(text.size() / 4 + 16);
  StreamSink sink(stream);
  Refusal refusal;
  if (parse) StartTree(&stream, nodes);
  stream.status = Read(text, parse, sink, refusal, &stream.expected);
  if (parse) FinishTree(stream.status);
  stream.stoppedAt = SourcePos{TokenLine, TokenColumn};
  if (stream.status == 1) stream.message = "parse error";
  if (stream.status == 2) stream.message = refusal.message;
  stream.outOfMemory = refusal.kind == Refusal::kOutOfMemory;
  FindComments(text, stream);
  return stream;
}

int ScanTokens(std::string_view text, TokenSink& sink) {
  if (text.size() >= UINT32_MAX) return 2;
  Refusal refusal;
  const int status = Read(text, false, sink, refusal, nullptr);
  if (refusal.kind == Refusal::kOutOfMemory) throw std::bad_alloc();
  return status;
}
