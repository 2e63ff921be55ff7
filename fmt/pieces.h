// A parsed description as the formatter lays it out: its tokens and,
// between them, the comments and stray characters that the scanner skips,
// each with what stood around it in the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "reader/token_stream.h"

enum class PieceKind : uint8_t {
  kToken,
  kLineComment,   // "//" to its newline, the newline left out of the text
  kBlockComment,  // "/*" to the last "*/" of its line
  kStray,         // adjacent stray characters
};

struct Piece {
  uint32_t begin;
  uint32_t end;
  // The line ends between the piece before (or the start of the text) and
  // this one, the newline that ends a version line or line comment before
  // it included; the start of the text counts as one.
  uint32_t linesBefore;
  int16_t code;  // the token's code; 0 for the others
  PieceKind kind;
  bool touchesBefore;  // no character between the piece before and this one
};

// Where a and b, pieces of the texts at and bt, stop reading alike: the
// index in a of the first piece that differs (the same tokens, the same
// stray characters between the same tokens and the same comments, line
// comments as LineCommentText gives them, in the same order, whatever
// stands between them), a.size() when b reads more than a, and nullopt
// when the two read alike.
std::optional<size_t> FirstDifference(std::string_view at,
                                      const std::vector<Piece>& a,
                                      std::string_view bt,
                                      const std::vector<Piece>& b);

// The pieces of text, which stream (a read of text that parses) splits into
// tokens and strays; the comments are found in the gaps between them.
std::vector<Piece> SplitPieces(std::string_view text,
                               const TokenStream& stream);

// Whether a piece ends the line it stands on (a version line or a line
// comment holds its newline).
bool EndsLine(const Piece& piece);
