// libFuzzer target over the language features of fsmgen-lsp: the bytes of
// one input are a document, indexed and queried at places spread over it.
// Every answer must lie in the text, the semantic tokens in text order,
// one line each; a violation aborts (a finding).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/document_index.h"

namespace {

[[noreturn]] void Violated(const char* what, const TextSpan& span) {
  dprintf(2, "fuzz_language: %s (%d:%d-%d:%d)\n", what, span.start.line,
          span.start.byte, span.end.line, span.end.byte);
  std::abort();
}

bool NotAfter(TextPoint a, TextPoint b) {
  return a.line != b.line ? a.line < b.line : a.byte <= b.byte;
}

// The place of each line end, to tell whether a span lies in the text.
class Lines {
 public:
  explicit Lines(std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
      if (i == text.size() || text[i] == '\n') {
        lengths_.push_back(static_cast<int>(i - start));
        start = i + 1;
      }
  }
  bool Holds(TextPoint p) const {
    return p.line >= 0 && static_cast<size_t>(p.line) < lengths_.size() &&
           p.byte >= 0 && p.byte <= lengths_[p.line];
  }
  void Check(const TextSpan& span, const char* what) const {
    if (!Holds(span.start) || !Holds(span.end) ||
        !NotAfter(span.start, span.end))
      Violated(what, span);
  }
  size_t count() const { return lengths_.size(); }
  int length(size_t line) const { return lengths_[line]; }

 private:
  std::vector<int> lengths_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto index = IndexDocument(text);
  const Lines lines(text);
  const std::vector<SemanticToken> tokens = SemanticTokens(*index);
  for (size_t i = 0; i < tokens.size(); ++i) {
    lines.Check(tokens[i].span, "semantic token outside the text");
    if (tokens[i].span.start.line != tokens[i].span.end.line)
      Violated("semantic token over two lines", tokens[i].span);
    if (i > 0 && !NotAfter(tokens[i - 1].span.end, tokens[i].span.start))
      Violated("semantic tokens out of order", tokens[i].span);
  }
  Outline(*index);
  FoldingRanges(*index);
  // Every line's start, middle and end, up to 64 lines.
  const size_t step = lines.count() / 64 + 1;
  for (size_t line = 0; line < lines.count(); line += step)
    for (int byte : {0, lines.length(line) / 2, lines.length(line)}) {
      const TextPoint at{static_cast<int>(line), byte};
      for (const TextSpan& span : Definition(*index, at))
        lines.Check(span, "definition outside the text");
      for (const TextSpan& span : References(*index, at, true))
        lines.Check(span, "reference outside the text");
      for (const Highlight& h : Highlights(*index, at))
        lines.Check(h.span, "highlight outside the text");
      std::string markdown;
      TextSpan span;
      if (Hover(*index, at, markdown, span))
        lines.Check(span, "hover outside the text");
      Completions(*index, at);
      std::string refusal;
      if (PrepareRename(*index, at, span, refusal))
        lines.Check(span, "rename outside the text");
    }
  // One rename, which checks the renamed text twice over.
  std::vector<TextEdit> edits;
  std::string refusal;
  Rename(*index, {static_cast<int>(lines.count() / 2), 2}, "renamed", edits,
         refusal);
  for (const TextEdit& edit : edits) lines.Check(edit.span, "edit outside");
  return 0;
}
