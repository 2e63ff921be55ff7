// libFuzzer target over what fsmgen-dot and fsmgen-sim make of a
// description: the bytes of one input are read and checked as both tools do
// it, and an accepted description is drawn as DOT (with each of the tools'
// option sets) and as Mermaid, and turned into the simulator's model and
// page around a stand-in diagram (laying out with Graphviz is the dot
// program's job, not ours). After each input the target checks what must
// hold for any input, and aborts (a finding) when it does not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/run.h"
#include "check/model_check.h"
#include "dot/dot_graph.h"
#include "dot/graph_text.h"
#include "dot/mermaid_graph.h"
#include "model/model.h"
#include "sim/model_json.h"
#include "sim/page_assets.h"
#include "sim/simulator_page.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

[[noreturn]] void Violated(const char* what, std::string_view text) {
  ReportViolation("fuzz_drawings", what, text);
}

bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Graphviz reads a quoted string, and the text between two tags of an
// HTML-like label, as one token of at most 16 KiB.
constexpr size_t kMaxDotToken = 16000;

// Skips a DOT double-quoted string that starts at text[at]; returns the
// position behind it. Inside, a backslash escapes the character after it.
size_t SkipQuoted(std::string_view dot, size_t at) {
  const size_t start = at;
  for (++at; at < dot.size(); ++at) {
    if (dot[at] == '\\') {
      if (++at == dot.size()) break;
    } else if (dot[at] == '"') {
      if (at - start > kMaxDotToken) Violated("a DOT string too long", dot);
      return at + 1;
    } else if (dot[at] == '\n') {
      Violated("a line end inside a DOT string", dot);
    }
  }
  Violated("an unterminated DOT string", dot);
}

// Skips a DOT HTML-like label <...> that starts at text[at], whose angle
// brackets must nest and whose ampersands must start character references.
size_t SkipHtml(std::string_view dot, size_t at) {
  int depth = 0;
  size_t run = 0;  // characters since the last angle bracket
  for (; at < dot.size(); ++at) {
    const char c = dot[at];
    run = c == '<' || c == '>' ? 0 : run + 1;
    if (run > kMaxDotToken) Violated("an HTML label's text too long", dot);
    if (c == '<') ++depth;
    if (c == '>' && --depth == 0) return at + 1;
    if (c == '\n') Violated("a line end in an HTML label", dot);
    if (c == '&') {
      const size_t end = dot.find(';', at);
      if (end == std::string_view::npos || end - at > 8)
        Violated("a bare ampersand in an HTML label", dot);
    }
  }
  Violated("an unterminated HTML label", dot);
}

// The DOT text as Graphviz's lexer reads it: identifiers, quoted strings
// (long ones joined by '+'), HTML labels, the edge operator and punctuation
// only, with balanced braces and brackets, opening with digraph.
void CheckDot(std::string_view dot) {
  if (dot.substr(0, 8) != "digraph ") Violated("no digraph", dot);
  int braces = 0, brackets = 0;
  for (size_t at = 0; at < dot.size();) {
    const char c = dot[at];
    if (c == '"') {
      at = SkipQuoted(dot, at);
    } else if (c == '<') {
      at = SkipHtml(dot, at);
    } else if (IsIdCharacter(c) || c == ' ' || c == '\n' || c == ';' ||
               c == ',' || c == '=' || c == '+') {
      ++at;
    } else if (c == '-' && at + 1 < dot.size() && dot[at + 1] == '>') {
      at += 2;
    } else if (c == '{' || c == '}' || c == '[' || c == ']') {
      braces += c == '{' ? 1 : c == '}' ? -1 : 0;
      brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
      if (braces < 0 || brackets < 0) Violated("unbalanced DOT", dot);
      ++at;
    } else {
      Violated("a character outside DOT's tokens", dot);
    }
  }
  if (braces != 0 || brackets != 0) Violated("unbalanced DOT", dot);
}

// A JSON value, checked by recursive descent (the model nests a few levels
// deep); returns the position behind it.
size_t SkipJson(std::string_view json, size_t at);

size_t SkipJsonString(std::string_view json, size_t at) {
  for (++at; at < json.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(json[at]);
    if (c < 0x20 || c >= 0x80) Violated("a raw control or non-ASCII", json);
    if (c == '"') return at + 1;
    if (c != '\\') continue;
    if (++at == json.size()) break;
    if (json[at] == 'u') {
      for (int i = 1; i <= 4; ++i)
        if (at + i >= json.size() || !isxdigit(json[at + i]))
          Violated("a broken \\u escape", json);
      at += 4;
    } else if (std::string_view("\"\\/bfnrt").find(json[at]) ==
               std::string_view::npos) {
      Violated("an unknown escape", json);
    }
  }
  Violated("an unterminated JSON string", json);
}

size_t SkipJsonList(std::string_view json, size_t at, char close,
                    bool members) {
  ++at;
  if (at < json.size() && json[at] == close) return at + 1;
  for (;;) {
    if (members) {
      if (at >= json.size() || json[at] != '"') Violated("no key", json);
      at = SkipJsonString(json, at);
      if (at >= json.size() || json[at++] != ':') Violated("no colon", json);
    }
    at = SkipJson(json, at);
    if (at >= json.size()) Violated("an unclosed list", json);
    if (json[at] == close) return at + 1;
    if (json[at++] != ',') Violated("no comma", json);
  }
}

size_t SkipJson(std::string_view json, size_t at) {
  if (at >= json.size()) Violated("a missing JSON value", json);
  switch (json[at]) {
    case '"':
      return SkipJsonString(json, at);
    case '[':
      return SkipJsonList(json, at, ']', false);
    case '{':
      return SkipJsonList(json, at, '}', true);
  }
  for (std::string_view word : {"true", "false", "null"})
    if (json.substr(at, word.size()) == word) return at + word.size();
  // The model's numbers are counts: digits only, no leading zero.
  size_t end = at;
  while (end < json.size() && isdigit(json[end])) ++end;
  if (end > at && (json[at] != '0' || end == at + 1)) return end;
  Violated("an unknown JSON value", json);
}

// The model is one JSON object that a script element can hold: nothing in
// it can close the element.
void CheckModel(std::string_view json) {
  if (SkipJson(json, 0) != json.size()) Violated("text after the JSON", json);
  if (json.find('<') != std::string_view::npos)
    Violated("a raw '<' in the model", json);
}

size_t Count(std::string_view text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1))
    ++count;
  return count;
}

// The page holds the model exactly as made, and no text of the model or
// the description opens or closes an element of its own: the page has just
// the markup of its template, style and script.
void CheckPage(std::string_view page, std::string_view json) {
  if (page.find(json) == std::string_view::npos)
    Violated("the model is not in the page", page);
  for (std::string_view markup : {"</script", "<script", "</title", "<"}) {
    const size_t fixed =
        Count(kSimPageHtml, markup) + Count(kSimPageCss, markup) +
        Count(kSimPageMachineJs, markup) + Count(kSimPageJs, markup) +
        Count(kSimPageNeighbourhoodJs, markup) +
        Count(kSimPageReplayJs, markup) + Count(kSimPageCoverageJs, markup) +
        Count("<svg></svg>", markup);
    if (Count(page, markup) != fixed) Violated("markup from the model", page);
  }
}

// The drawings of every option set; each must be DOT that Graphviz reads,
// and the Mermaid text a state diagram (behind its title) of whole lines.
void CheckDrawings() {
  for (int set = 0; set < 8; ++set) {
    DrawOptions options;
    options.leftToRight = (set & 1) != 0;
    options.actions = (set & 2) != 0;
    options.drawingIds = (set & 4) != 0;
    CheckDot(DotGraph(options));
    GraphText drawn;
    WriteMermaidGraph(options, drawn);
    const std::string mermaid = drawn.Take();
    if (("\n" + mermaid).find("\nstateDiagram-v2\n") == std::string::npos ||
        mermaid.back() != '\n')
      Violated("not a Mermaid state diagram", mermaid);
  }
}

}  // namespace

FUZZ_KEEPS_ITS_REPORT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int status = ReadFuzzInput(data, size);
  if (status < 0 || status > 2) Violated("status outside 0, 1, 2", "");
  if (status == 0) {
    CheckDrawings();
    const std::string json = SimulatorModelJson();
    CheckModel(json);
    CheckPage(PageAroundDiagram("<svg></svg>", ModelFindings()), json);
  }
  return 0;
}
