#include "fmt/pieces.h"

#include <cstring>

#include "fmt/layout.h"
#include "reader/grammar.hh"

namespace {

// Collects the pieces in text order, counting the line ends between them.
class PieceList {
 public:
  explicit PieceList(std::vector<Piece>& pieces) : pieces_(pieces) {}

  void Add(PieceKind kind, int code, uint32_t begin, uint32_t end) {
    const bool touches = !pieces_.empty() && pieces_.back().end == begin;
    pieces_.push_back(
        {begin, end, lines_, static_cast<int16_t>(code), kind, touches});
    lines_ = EndsLine(pieces_.back()) ? 1 : 0;
  }
  void LineEnd() { ++lines_; }

 private:
  std::vector<Piece>& pieces_;
  uint32_t lines_ = 1;
};

// How many '/' text holds; memchr skips the long stretches without one.
size_t Slashes(std::string_view text) {
  size_t count = 0;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (
      (at = static_cast<const char*>(std::memchr(at, '/', size_t(end - at)))))
    ++count, ++at;
  return count;
}

// Splits the gap [at, end) between two tokens: blanks, line ends, comments,
// and the runs of stray characters from *stray on.
void SplitGap(std::string_view text, uint32_t at, uint32_t end,
              const std::vector<uint32_t>& strays, size_t& stray,
              PieceList& list) {
  while (at < end) {
    if (stray < strays.size() && strays[stray] == at) {
      const uint32_t begin = at;
      while (stray < strays.size() && strays[stray] == at) ++stray, ++at;
      list.Add(PieceKind::kStray, 0, begin, at);
    } else if (text[at] == '\n') {
      list.LineEnd();
      ++at;
    } else if (text[at] == ' ' || text[at] == '\t') {
      ++at;
    } else if (text.compare(at, 2, "//") == 0) {
      // A line comment is the scanner's match only with its newline.
      const uint32_t newline = static_cast<uint32_t>(text.find('\n', at));
      list.Add(PieceKind::kLineComment, 0, at, newline);
      at = newline + 1;
    } else {
      // A block comment: the scanner's longest match ends at the last "*/"
      // of the line.
      const size_t lineEnd = text.find('\n', at + 2);
      const std::string_view line = text.substr(
          at + 2, (lineEnd == std::string_view::npos ? end : lineEnd) - at - 2);
      const uint32_t close =
          at + 2 + static_cast<uint32_t>(line.rfind("*/")) + 2;
      list.Add(PieceKind::kBlockComment, 0, at, close);
      at = close;
    }
  }
}

// Walks the pieces of a text one reading unit at a time: a token, a
// comment, or one stray character.
class Units {
 public:
  Units(std::string_view text, const std::vector<Piece>& pieces)
      : text_(text), pieces_(pieces) {}

  bool AtEnd() const { return piece_ == pieces_.size(); }
  size_t Index() const { return piece_; }
  PieceKind Kind() const { return pieces_[piece_].kind; }

  std::string_view Bytes() const {
    const Piece& piece = pieces_[piece_];
    if (piece.kind == PieceKind::kStray)
      return text_.substr(piece.begin + offset_, 1);
    std::string_view bytes = text_.substr(piece.begin, piece.end - piece.begin);
    return piece.kind == PieceKind::kLineComment ? LineCommentText(bytes)
                                                 : bytes;
  }

  void Next() {
    const Piece& piece = pieces_[piece_];
    if (piece.kind == PieceKind::kStray && piece.begin + ++offset_ < piece.end)
      return;
    offset_ = 0;
    ++piece_;
  }

 private:
  std::string_view text_;
  const std::vector<Piece>& pieces_;
  size_t piece_ = 0;
  uint32_t offset_ = 0;  // within a run of strays
};

}  // namespace

std::optional<size_t> FirstDifference(std::string_view at,
                                      const std::vector<Piece>& a,
                                      std::string_view bt,
                                      const std::vector<Piece>& b) {
  Units x(at, a), y(bt, b);
  for (; !x.AtEnd() && !y.AtEnd(); x.Next(), y.Next())
    if (x.Kind() != y.Kind() || x.Bytes() != y.Bytes()) return x.Index();
  if (x.AtEnd() && y.AtEnd()) return std::nullopt;
  return x.Index();
}

bool EndsLine(const Piece& piece) {
  return piece.kind == PieceKind::kLineComment ||
         (piece.kind == PieceKind::kToken && piece.code == VERSION);
}

std::vector<Piece> SplitPieces(std::string_view text,
                               const TokenStream& stream) {
  // Room for every piece there can be, so that the vector never grows by
  // doubling (up to twice the room, three times while it moves): each
  // comment begins with a '/' and holds another. Room never filled costs
  // address space only.
  std::vector<Piece> pieces;
  pieces.reserve(stream.tokens.size() + stream.strays.size() +
                 Slashes(text) / 2);
  PieceList list(pieces);
  size_t stray = 0;
  uint32_t at = 0;
  for (const TextToken& token : stream.tokens) {
    SplitGap(text, at, token.begin, stream.strays, stray, list);
    list.Add(PieceKind::kToken, token.code, token.begin, token.end);
    at = token.end;
  }
  SplitGap(text, at, static_cast<uint32_t>(text.size()), stream.strays, stray,
           list);
  return pieces;
}
