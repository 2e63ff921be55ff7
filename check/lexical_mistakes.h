// What the scanner reads otherwise than the text plainly means: block
// comments that do not read as comments, and names that hold characters
// no name can hold. Each is one error at its place; the text is mended so
// that a further run of the reader reads it as meant (the comment blanked
// out, the name read whole as a made-up name of its length), and none of
// the comment's words or the name's pieces is told again.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/finding.h"
#include "check/repaired_text.h"

struct LexicalMistakes {
  std::vector<Finding> findings;  // errors, in text order
  // The bytes [first, second) that the findings tell of: a stray
  // character there is no finding of its own.
  std::vector<std::pair<size_t, size_t>> told;
  // The names the mends made up, each with the name it stands in for.
  std::map<std::string, std::string> madeUp;

  bool Told(size_t offset) const;
};

// Whether text (as the scanner reads it) may hold such mistakes at all: a
// '/*', a '*/' or a byte outside ASCII.
bool MayHoldLexicalMistakes(std::string_view text);

// The mistakes of text, which is mended for each.
LexicalMistakes FindLexicalMistakes(RepairedText& text);
