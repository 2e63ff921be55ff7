// One read of a description's text by fsmgen's own scanner and grammar,
// keeping what fsmgen drops: where each token and each stray character
// stands in the text, and what the grammar expected where it stopped. The
// formatter reads its texts so, and the checker those it explains.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/source_pos.h"

struct TextToken {
  int code;        // as NextToken returns it: a character, NAME, VERSION, ...
  uint32_t begin;  // its bytes in the text: [begin, end)
  uint32_t end;
};

struct TokenStream {
  std::vector<TextToken> tokens;  // in text order, the end of input left out
  std::vector<uint32_t> strays;   // the offsets of the stray characters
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
// the scanner and, when parse is set, the grammar's syntax alone; nothing
// is printed. Without parse, status 1 is never given. Texts of 4 GiB or
// more are refused (status 2).
TokenStream ReadTokens(std::string_view text, bool parse = true);
