#include "fmt/layout.h"

#include <algorithm>

#include "reader/grammar.hh"

namespace {

constexpr int kInline = -1;  // a token that continues the current line

// The formatted text, written a piece at a time. A logical line (a header
// item, a state head, a transition) may be broken by a comment that ends
// its line; it then goes on at one level deeper.
class LineWriter {
 public:
  std::string& text() { return text_; }

  // Starts a logical line at level.
  void StartLine(int level, bool blankBefore) {
    OpenLine(level, blankBefore);
    level_ = level;
  }

  // Starts a physical line at level, in the current logical line.
  void OpenLine(int level, bool blankBefore) {
    EndLine();
    if (blankBefore && !text_.empty()) text_ += '\n';
    lineStart_ = text_.size();
    text_.append(2 * static_cast<size_t>(level), ' ');
    state_ = kFresh;
  }

  // Appends piece to the line, with a blank before it unless hug; on a
  // line of its own when it holds a "*/" that would close a "/*" before
  // it on the current line.
  void Append(std::string_view piece, bool hug, bool closesComment) {
    if (closesComment && OpensComment()) EndLine();
    if (state_ == kClosed) OpenLine(level_ + 1, false);
    if (state_ == kContent && !hug) text_ += ' ';
    text_ += piece;
    state_ = kContent;
  }

  void EndLine() {
    if (state_ == kClosed) return;
    text_ += '\n';
    state_ = kClosed;
  }

  // Whether the current line holds a "/*" (a block comment, or a stray
  // slash touching a star), which any later "*/" on the line would make
  // the start of one comment reaching to it.
  bool OpensComment() const {
    return state_ != kClosed &&
           text_.find("/*", lineStart_) != std::string::npos;
  }
  int level() const { return level_; }

 private:
  enum State { kClosed, kFresh, kContent };
  std::string text_;
  State state_ = kClosed;
  size_t lineStart_ = 0;  // where the current line begins in text_
  int level_ = 0;         // of the logical line
};

// Where a token goes, by what it is in the description: at the start of a
// line of its level, or on the current line (kInline), hugging what stands
// before it or not; a closing brace's comments on lines of their own stand
// one level inside it.
struct Placement {
  int level;
  bool hug;
  bool closing;
};

Placement PlacementOf(SyntaxRole role, SyntaxRole before, bool emptyList) {
  switch (role) {
    case SyntaxRole::kKeyword:
    case SyntaxRole::kVersion:
    case SyntaxRole::kStateListOpen:
      return {0, false, false};
    case SyntaxRole::kStateListClose:
      return {0, false, true};
    case SyntaxRole::kHead:
      // A superstate's name hugs its '('.
      if (before == SyntaxRole::kSuperstateOpen) return {kInline, true, false};
      return {1, false, false};
    case SyntaxRole::kSuperstateOpen:
    case SyntaxRole::kEntrySign:
    case SyntaxRole::kExitSign:
    case SyntaxRole::kTransitionsOpen:
      return {1, false, false};
    case SyntaxRole::kSuperstateClose:
      return {kInline, true, false};
    case SyntaxRole::kTransitionsClose:
      return {1, false, true};
    case SyntaxRole::kEvent:
    case SyntaxRole::kLoneStar:
      return {2, false, false};
    case SyntaxRole::kActionsClose:
      return {kInline, emptyList, false};
    default:
      return {kInline, false, false};
  }
}

class Layout {
 public:
  Layout(std::string_view text, const TokenStream& stream)
      : text_(text), pieces_(text, stream) {
    // Room for the result, which is about as long as the text; room never
    // filled costs address space only.
    writer_.text().reserve(text.size() + text.size() / 2 + 64);
  }

  std::string Run() {
    SyntaxRole before = SyntaxRole::kNone;
    for (size_t token = next_;; token = next_) {
      while (pieces_.Has(token) && Pieces(token).kind != PieceKind::kToken)
        ++token;
      if (!pieces_.Has(token)) break;
      const SyntaxRole role = Pieces(token).role;
      // An empty action list's braces hug when nothing stands between them.
      const bool emptyList = token > 0 &&
                             Pieces(token - 1).kind == PieceKind::kToken &&
                             Pieces(token - 1).role == SyntaxRole::kActionsOpen;
      const Placement at = PlacementOf(role, before, emptyList);
      Place(at.level, at.hug, at.closing);
      if (role == SyntaxRole::kVersion) writer_.EndLine();
      before = role;
      pieces_.Release(pending_.empty() ? next_ - 1
                                       : std::min(next_ - 1, pending_.front()));
    }
    Trivia(0);
    if (!pending_.empty()) {
      if (Pieces(pending_.front()).linesBefore > 0) Open(pending_.front(), 0);
      FlushPending();
    }
    writer_.EndLine();
    return std::move(writer_.text());
  }

 private:
  const Piece& Pieces(size_t i) { return pieces_[i]; }

  // Places the trivia before the next token and then the token: at the
  // start of a line of the given level, or on the current line (kInline),
  // with a blank before it unless hug. Comments on lines of their own
  // before a closing brace stand one level inside it.
  void Place(int level, bool hug, bool closing) {
    const int triviaLevel =
        level == kInline ? writer_.level() + 1 : level + (closing ? 1 : 0);
    Trivia(triviaLevel);
    const size_t token = next_++;
    if (level != kInline) {
      const size_t first = pending_.empty() ? token : pending_.front();
      writer_.StartLine(level, Pieces(first).linesBefore > 1);
    }
    FlushPending();
    Put(token,
        hug || (Glued(token) && Pieces(token - 1).kind != PieceKind::kToken));
  }

  // The comments and strays up to the next token. One that stands on the
  // line of what came before it stays there, glued to it if it was; one
  // that ends its line goes at the end of the current line or on a line of
  // its own, as it stood; one that begins a line waits to go before the
  // next piece, on that piece's line. A block comment never
  // joins another on a line, where the two would make one.
  void Trivia(int level) {
    for (; pieces_.Has(next_) && Pieces(next_).kind != PieceKind::kToken;
         ++next_) {
      const Piece& piece = Pieces(next_);
      if (Glued(next_) && !pending_.empty()) {
        pending_.push_back(next_);
      } else if (pending_.empty() && piece.linesBefore == 0 &&
                 !WouldJoinComments() && !EndsItsLine(next_) &&
                 !(pieces_.Has(next_ + 1) && Glued(next_ + 1))) {
        Put(next_, Glued(next_));
      } else if (Glued(next_) && !WouldJoinComments()) {
        Put(next_, true);
        if (EndsLine(piece)) writer_.EndLine();
      } else if (EndsItsLine(next_)) {
        const size_t first = pending_.empty() ? next_ : pending_.front();
        if (Pieces(first).linesBefore > 0 || WouldJoinComments())
          Open(first, level);
        FlushPending();
        Put(next_, false);
        writer_.EndLine();
      } else {
        pending_.push_back(next_);
      }
    }
  }

  // Whether piece i stood right behind the piece before it, on its line.
  bool Glued(size_t i) {
    return i > 0 && Pieces(i).touchesBefore && Pieces(i).linesBefore == 0;
  }

  // Whether the waiting trivia or the next piece hold a "*/" while the
  // current line holds a "/*": on one line they would make one comment.
  bool WouldJoinComments() {
    if (!writer_.OpensComment()) return false;
    for (size_t i : pending_)
      if (ClosesComment(i)) return true;
    return ClosesComment(next_);
  }

  // Whether piece i, as written, holds a "*/" (a block comment, or a line
  // comment or version line with one in its text) or makes one with the
  // slash that touches it (a star).
  bool ClosesComment(size_t i) {
    if (!pieces_.Has(i)) return false;
    if (Bytes(i).find("*/") != std::string_view::npos) return true;
    return Bytes(i) == "*" && pieces_.Has(i + 1) && Glued(i + 1) &&
           Pieces(i + 1).kind == PieceKind::kStray && Bytes(i + 1)[0] == '/';
  }

  bool EndsItsLine(size_t i) {
    return EndsLine(Pieces(i)) || !pieces_.Has(i + 1) ||
           Pieces(i + 1).linesBefore > 0;
  }

  // Opens a line of level for the piece first, with one blank line before
  // it where the text had one or more.
  void Open(size_t first, int level) {
    writer_.OpenLine(level, Pieces(first).linesBefore > 1);
  }

  void FlushPending() {
    for (size_t i = 0; i < pending_.size(); ++i)
      Put(pending_[i], i > 0 && Glued(pending_[i]));
    pending_.clear();
  }

  // The bytes of piece i as the layout writes them.
  std::string_view Bytes(size_t i) {
    const Piece& piece = Pieces(i);
    std::string_view bytes = text_.substr(piece.begin, piece.end - piece.begin);
    if (piece.kind == PieceKind::kLineComment) bytes = LineCommentText(bytes);
    if (piece.kind == PieceKind::kToken && piece.code == VERSION)
      bytes.remove_suffix(1);  // its newline: the line is ended after it
    return bytes;
  }

  void Put(size_t i, bool hug) {
    writer_.Append(Bytes(i), hug, ClosesComment(i));
  }

  std::string_view text_;
  PieceWindow pieces_;
  size_t next_ = 0;
  std::vector<size_t> pending_;  // trivia waiting for the next piece
  LineWriter writer_;
};

}  // namespace

std::string LayOut(std::string_view text, const TokenStream& stream) {
  return Layout(text, stream).Run();
}

std::string_view LineCommentText(std::string_view comment) {
  const size_t last = comment.find_last_not_of(" \t\n");
  return comment.substr(0, last + 1);
}
