// A parsed description as the formatter lays it out: its tokens and,
// between them, the comments and stray characters that the scanner skips,
// each with what stood around it in the text. The pieces are made one at a
// time as they are asked for, never kept for the whole text.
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
  SyntaxRole role;     // the token's, as the parse read it
};

// Makes the pieces of a text in order from its tokens, strays and comments
// as they become known: each gap's comments and strays, then its token.
class PieceCutter {
 public:
  explicit PieceCutter(std::string_view text) : text_(text) {}

  // Appends to out the pieces before `end` (comments[*comment] on and the
  // runs of strays[*stray] on that begin before it), then, unless token is
  // null, the token.
  void Cut(uint32_t end, const std::vector<TextComment>& comments,
           size_t& comment, const std::vector<uint32_t>& strays, size_t& stray,
           const TextToken* token, std::vector<Piece>& out);

 private:
  void Add(PieceKind kind, const TextToken* token, uint32_t begin, uint32_t end,
           std::vector<Piece>& out);
  std::string_view text_;
  uint32_t at_ = 0;    // the end of the last piece
  bool first_ = true;  // no piece yet
  bool afterVersion_ = false;
};

// The pieces of text, a read of it by stream (kept by the caller), one at a
// time, each available by its index while it is not released.
class PieceWindow {
 public:
  PieceWindow(std::string_view text, const TokenStream& stream);

  // Whether piece i exists; makes it and those before it when needed.
  bool Has(size_t i) { return i - base_ < pieces_.size() || MakeUpTo(i); }
  const Piece& operator[](size_t i) {
    Has(i);
    return pieces_[i - base_];
  }
  // The pieces before i are no longer asked for.
  void Release(size_t i);

 private:
  bool More();
  bool MakeUpTo(size_t i);
  std::string_view text_;
  const TokenStream& stream_;
  PieceCutter cutter_;
  size_t token_ = 0, comment_ = 0, stray_ = 0;
  bool ended_ = false;
  std::vector<Piece> pieces_;  // from index base_ on
  size_t base_ = 0;
};

// Where a text stops reading as the text it was formatted from does.
struct Difference {
  bool atEnd;   // at the end of the original, or the result did not scan
  Piece piece;  // else the original's first piece that reads otherwise
};

// Where bt, the formatted text, stops reading as at, read as original,
// does: the same tokens, the same stray characters between the same tokens
// and the same comments, line comments as LineCommentText gives them, in
// the same order, whatever stands between them; nullopt when the two read
// alike. bt is read as it is compared, its pieces never kept.
std::optional<Difference> FirstDifference(std::string_view at,
                                          const TokenStream& original,
                                          std::string_view bt);

// Whether a piece ends the line it stands on (a version line or a line
// comment holds its newline).
bool EndsLine(const Piece& piece);
