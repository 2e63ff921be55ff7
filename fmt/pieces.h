// A parsed description as the formatter lays it out: its tokens and,
// between them, the comments and stray characters that the scanner skips,
// each with what stood around it in the text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "fmt/token_stream.h"

enum class PieceKind {
  kToken,
  kLineComment,   // "//" to its newline, the newline left out of the text
  kBlockComment,  // "/*" to the last "*/" of its line
  kStray,         // adjacent stray characters
};

struct Piece {
  PieceKind kind;
  int code;  // the token's code; 0 for the others
  uint32_t begin;
  uint32_t end;
  // The line ends between the piece before (or the start of the text) and
  // this one, the newline that ends a version line or line comment before
  // it included; the start of the text counts as one.
  uint32_t linesBefore;
  bool touchesBefore;  // no character between the piece before and this one
};

// The pieces of text, which stream (a read of text that parses) splits into
// tokens and strays; the comments are found in the gaps between them.
std::vector<Piece> SplitPieces(std::string_view text,
                               const TokenStream& stream);

// Whether a piece ends the line it stands on (a version line or a line
// comment holds its newline).
bool EndsLine(const Piece& piece);
