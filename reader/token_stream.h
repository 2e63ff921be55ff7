// One read of a description's text by fsmgen's own scanner and grammar,
// keeping what fsmgen drops: where each token, comment and stray character
// stands in the text, the syntax tree the grammar read (reader/syntax_tree.h)
// and what it expected where it stopped. The formatter and the language
// server read their texts so, and the checker those it explains.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/source_pos.h"
#include "reader/syntax_tree.h"

struct TextToken {
  uint32_t begin;  // its bytes in the text: [begin, end)
  uint32_t end;
  int16_t code;  // as NextToken returns it: a character, NAME, VERSION, ...
  SyntaxRole role = SyntaxRole::kNone;  // as the parse read it
};

struct TokenStream {
  std::vector<TextToken> tokens;  // in text order, the end of input left out
  std::vector<uint32_t> strays;   // the offsets of the stray characters
  // The comments between the tokens, in text order (those after a fatal
  // condition of the scanner left out).
  std::vector<TextComment> comments;
  // The constructs the parse read, in post-order: each after those inside
  // it, siblings in text order; after a syntax error, the state list,
  // definition and transition it stopped in last (not complete).
  std::vector<SyntaxNode> nodes;
  // 0 the text parses, 1 a token out of place, 2 the scanner ended the run.
  int status = 0;
  // Where the parse or the scan stopped, and why, when status is not 0.
  SourcePos stoppedAt;
  std::string message;
  // After a token out of place (the last of tokens, or the end of input
  // when stoppedAt is past them), the tokens the grammar would have taken
  // there, as NextToken returns them (0 for the end of input).
  std::vector<int> expected;
  bool endRead = false;  // the scanner reached the end of input
  // Status 2 because memory ran out, not because of the text.
  bool outOfMemory = false;
};

// Reads text (as SplitSource gives it: no carriage return, no Ctrl-Z) with
// the scanner and, when parse is set, the grammar's syntax alone, which
// gives the tokens their roles and, when nodes is set, builds the nodes;
// nothing is printed. Without parse, status 1 is never given and there are
// no nodes. Texts of 4 GiB or more are refused (status 2).
TokenStream ReadTokens(std::string_view text, bool parse = true,
                       bool nodes = true);

// What a read hands on as it goes: each token's code (0 for the end of
// input) and bytes, each stray character's offset, in text order.
class TokenSink {
 public:
  virtual ~TokenSink() = default;
  virtual void Token(int code, uint32_t begin, uint32_t end) = 0;
  virtual void Stray(uint32_t at) = 0;
};

// Reads text with the scanner alone, as ReadTokens(text, false) does, but
// keeps nothing: each token and stray goes to sink as it is read. Returns
// the read's status (0, or 2 when the scanner ended the run); memory that
// runs out is raised as std::bad_alloc.
int ScanTokens(std::string_view text, TokenSink& sink);

// Appends to comments those in the gap [at, end) of text between two
// tokens, whose stray characters are at strays[*stray] on (the index moves
// past those before end).
void FindComments(std::string_view text, uint32_t at, uint32_t end,
                  const std::vector<uint32_t>& strays, size_t& stray,
                  std::vector<TextComment>& comments);
