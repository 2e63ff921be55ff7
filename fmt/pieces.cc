/*
 * Cuts a text into pieces (tokens, and the comments and runs of stray characters between them) and
 * uses them to find where a formatted text stops reading as its original. PieceCutter appends
 * pieces in text order; it keeps the end of the last piece, so that each piece can record the line
 * ends and the blanks before it. PieceWindow drives a cutter from a finished TokenStream, making
 * pieces only when an index is asked for and dropping released ones. FirstDifference scans the
 * formatted text into a Comparison sink instead. That sink cuts the formatted text's pieces gap by
 * gap as tokens arrive and matches them, unit by unit, against the original's window.
 */
#include "fmt/pieces.h"

#include <algorithm>

#include "fmt/layout.h"
#include "reader/grammar.hh"

void PieceCutter::Add(PieceKind kind, const TextToken* token, uint32_t begin,
                      uint32_t end, std::vector<Piece>& out) {
  // Counts the newlines since the last piece's end, plus one at the start of the text or after a
  // version token, whose newline lies inside it: "Version 1\n\n{" gives the version token 1 and
  // "{" one newline plus one, so 2.
  const uint32_t lines = static_cast<uint32_t>(std::count(
                             text_.data() + at_, text_.data() + begin, '\n')) +
                         (first_ || afterVersion_ ? 1 : 0);
  // The first piece never touches, even when it starts at offset 0.
  const bool touches = !first_ && at_ == begin;
  out.push_back({begin, end, lines, token ? token->code : int16_t{0}, kind,
                 touches, token ? token->role : SyntaxRole::kNone});
  afterVersion_ = token != nullptr && token->code == VERSION;
  first_ = false;
  at_ = end;
}

void PieceCutter::Cut(uint32_t end, const std::vector<TextComment>& comments,
                      size_t& comment, const std::vector<uint32_t>& strays,
                      size_t& stray, const TextToken* token,
                      std::vector<Piece>& out) {
  for (;;) {
    const bool hasComment =
        comment < comments.size() && comments[comment].begin < end;
    const bool hasStray = stray < strays.size() && strays[stray] < end;
    if (!hasComment && !hasStray) break;
    if (hasStray && (!hasComment || strays[stray] < comments[comment].begin)) {
      const uint32_t begin = strays[stray];
      uint32_t at = begin;
      while (stray < strays.size() && strays[stray] == at) ++stray, ++at;
      Add(PieceKind::kStray, nullptr, begin, at, out);
    } else {
      const TextComment& c = comments[comment++];
      Add(c.toLineEnd ? PieceKind::kLineComment : PieceKind::kBlockComment,
          nullptr, c.begin, c.end, out);
    }
  }
  // A null token cuts only the gap before end, which ends the text.
  if (token != nullptr)
    Add(PieceKind::kToken, token, token->begin, token->end, out);
}

PieceWindow::PieceWindow(std::string_view text, const TokenStream& stream)
    : text_(text), stream_(stream), cutter_(text) {}

bool PieceWindow::More() {
  if (ended_) return false;
  const bool last = token_ == stream_.tokens.size();
  const TextToken* token = last ? nullptr : &stream_.tokens[token_++];
  // After the last token, one more call cuts the comments and strays up to the end of the text; it
  // reports true even if it adds nothing, and every later call reports false.
  cutter_.Cut(last ? static_cast<uint32_t>(text_.size()) : token->begin,
              stream_.comments, comment_, stream_.strays, stray_, token,
              pieces_);
  ended_ = last;
  return true;
}

bool PieceWindow::MakeUpTo(size_t i) {
  // A call may add no piece, so this repeats until piece i exists; i must not be below base_, an
  // index already released.
  while (i - base_ >= pieces_.size())
    if (!More()) return false;
  return true;
}

void PieceWindow::Release(size_t i) {
  // Dropped in batches, so that the window's front moves rarely.
  if (i - base_ < 256) return;
  // Erasing moves the kept pieces, so any reference from operator[] must be fetched again after a
  // release.
  pieces_.erase(pieces_.begin(), pieces_.begin() + (i - base_));
  base_ = i;
}

bool EndsLine(const Piece& piece) {
  return piece.kind == PieceKind::kLineComment ||
         (piece.kind == PieceKind::kToken && piece.code == VERSION);
}

namespace {

// The bytes of a reading unit of piece: the whole piece, a line comment as
// LineCommentText gives it, or the stray character at offset in its run.
std::string_view UnitBytes(std::string_view text, const Piece& piece,
                           uint32_t offset) {
  if (piece.kind == PieceKind::kStray)
    return text.substr(piece.begin + offset, 1);
  std::string_view bytes = text.substr(piece.begin, piece.end - piece.begin);
  return piece.kind == PieceKind::kLineComment ? LineCommentText(bytes) : bytes;
}

// Reads the formatted text and compares each of its reading units, as the
// scanner hands them on, with the next unit of the original's pieces.
class Comparison : public TokenSink {
 public:
  Comparison(std::string_view at, const TokenStream& original,
             std::string_view bt)
      : at_(at), original_(at, original), bt_(bt), cutter_(bt) {}

  void Token(int code, uint32_t begin, uint32_t end) override {
    const TextToken token{begin, end, static_cast<int16_t>(code)};
    // Code 0 ends the input, so the cut then reaches the end of the formatted text with no token
    // and takes its trailing comments and strays.
    CompareUpTo(code == 0 ? static_cast<uint32_t>(bt_.size()) : begin,
                code == 0 ? nullptr : &token);
  }
  void Stray(uint32_t at) override { strays_.push_back(at); }

  std::optional<Difference> Result() {
    if (found_) return found_;
    // No mismatch, yet the original still has pieces: the formatted text reads less, and the first
    // missing piece is reported.
    if (original_.Has(piece_)) return Difference{false, original_[piece_]};
    return std::nullopt;
  }

 private:
  // Cuts the formatted text's pieces before end (and the token) and
  // compares them.
  void CompareUpTo(uint32_t end, const TextToken* token) {
    comments_.clear();
    comment_ = 0;
    // Comments are searched only in this gap, from the previous token's end; strayToFind_ and
    // stray_ are separate cursors into the same strays, one for this search and one for the
    // cutter.
    FindComments(bt_, gapStart_, end, strays_, strayToFind_, comments_);
    if (token != nullptr) gapStart_ = token->end;
    pieces_.clear();
    cutter_.Cut(end, comments_, comment_, strays_, stray_, token, pieces_);
    for (const Piece& piece : pieces_) Compare(piece);
  }

  void Compare(const Piece& piece) {
    // Stray runs are compared one character at a time on both sides, so "##" in the original
    // matches "# #": each run of one takes a unit, and the original's run is released once offset_
    // reaches its end.
    for (uint32_t offset = 0; !found_;) {
      if (!original_.Has(piece_)) {
        // The formatted text has a unit left after the original ran out.
        found_ = Difference{true, {}};
        return;
      }
      const Piece& mine = original_[piece_];
      if (mine.kind != piece.kind ||
          UnitBytes(at_, mine, offset_) != UnitBytes(bt_, piece, offset)) {
        found_ = Difference{false, mine};
        return;
      }
      // The original's piece is released only when its whole run of strays has been matched.
      if (mine.kind != PieceKind::kStray ||
          mine.begin + ++offset_ == mine.end) {
        offset_ = 0;
        original_.Release(++piece_);
      }
      // Stops once this piece's last unit is matched, keeping offset_ for the next piece of the
      // formatted text.
      if (piece.kind != PieceKind::kStray ||
          piece.begin + ++offset == piece.end)
        return;
    }
  }

  std::string_view at_;
  PieceWindow original_;
  size_t piece_ = 0;     // the original's piece being compared
  uint32_t offset_ = 0;  // within a run of strays
  std::string_view bt_;
  PieceCutter cutter_;
  std::vector<uint32_t> strays_;  // the formatted text's, as they come
  size_t strayToFind_ = 0, stray_ = 0;
  std::vector<TextComment> comments_;  // of the gap being cut
  size_t comment_ = 0;
  uint32_t gapStart_ = 0;
  std::vector<Piece> pieces_;
  std::optional<Difference> found_;
};

}  // namespace

std::optional<Difference> FirstDifference(std::string_view at,
                                          const TokenStream& original,
                                          std::string_view bt) {
  Comparison comparison(at, original, bt);
  // A formatted text that does not scan counts as differing at the end, with no piece.
  if (ScanTokens(bt, comparison) != 0) return Difference{true, {}};
  return comparison.Result();
}
