#include "lines/line_directives.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "base/escape_quotes.h"
#include "base/template_pieces.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/prefetch.h"
#include "model/transition_steps.h"

GeneratedText::GeneratedText(FILE* in) : in_(in) {}

bool GeneratedText::Start() {
  if (fstat(fileno(in_), &read_) != 0) read_ = {};
  return Fill() || !failed_;
}

bool GeneratedText::Next(std::string_view& line) {
  begin_ = end_;
  for (;;) {
    const void* newline =
        std::memchr(buffer_.data() + begin_, '\n', filled_ - begin_);
    if (newline != nullptr) {
      end_ = size_t(static_cast<const char*>(newline) - buffer_.data()) + 1;
      break;
    }
    if (!Fill()) {
      end_ = filled_;
      break;
    }
  }
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  return !line.empty();
}

void GeneratedText::Rewind() {
  begin_ = end_ = 0;
  if (std::feof(in_) && !slid_) return;  // the buffer holds it all
  std::rewind(in_);
  filled_ = 0;
  slid_ = false;
  struct stat now = {};
  if (fstat(fileno(in_), &now) == 0 &&
      (now.st_size != read_.st_size ||
       now.st_mtim.tv_sec != read_.st_mtim.tv_sec ||
       now.st_mtim.tv_nsec != read_.st_mtim.tv_nsec))
    failed_ = changed_ = true;
}

bool GeneratedText::Fill() {
  if (std::feof(in_) || failed_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, filled_ - begin_);
    filled_ -= begin_;
    end_ -= begin_;
    begin_ = 0;
    slid_ = true;
  }
  if (filled_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
  for (;;) {
    errno = 0;
    const size_t got =
        std::fread(buffer_.data() + filled_, 1, buffer_.size() - filled_, in_);
    filled_ += got;
    if (got > 0) return true;
    if (!std::ferror(in_)) return false;
    if (errno != EINTR) {
      failed_ = true;
      return false;
    }
    std::clearerr(in_);
  }
}

namespace {

using Pieces = std::initializer_list<std::string_view>;

// Whether line is the pieces one after the other, and nothing else.
template <typename Parts>
bool LineIs(std::string_view line, const Parts& pieces) {
  for (std::string_view piece : pieces) {
    if (line.compare(0, piece.size(), piece) != 0) return false;
    line.remove_prefix(piece.size());
  }
  return line.empty();
}

// The pieces of the line a template of the writer's writes with values:
// its literal pieces and the values in turn, less the newline it ends in.
template <size_t Fields, typename... Values>
std::array<std::string_view, 2 * Fields + 1> LineOf(
    const TemplatePieces<Fields>& templ, const Values&... values) {
  static_assert(sizeof...(values) == Fields,
                "one value for each %s of the template");
  const std::array<std::string_view, Fields> given{std::string_view(values)...};
  std::array<std::string_view, 2 * Fields + 1> parts;
  for (size_t i = 0; i < Fields; ++i) {
    parts[2 * i] = templ.piece[i];
    parts[2 * i + 1] = given[i];
  }
  std::string_view last = templ.piece[Fields];
  if (!last.empty() && last.back() == '\n') last.remove_suffix(1);
  parts[2 * Fields] = last;
  return parts;
}

// The furthest column a call is moved to: beyond it, the padding of a
// description written on few long lines would make the copy grow with the
// square of their length.
constexpr int kMostPaddedColumn = 1024;

// Writes many small pieces on a stream in blocks of its own, so that each
// costs a copy rather than a call of the stream; a piece of a block's size
// or more goes to the stream as it is. Keeps the first failure.
class PieceWriter {
 public:
  explicit PieceWriter(FILE* out) : out_(out) {}

  void Put(std::string_view piece) {
    if (piece.empty()) return;
    if (piece.size() > sizeof block_ - used_) {
      Flush();
      if (piece.size() >= sizeof block_) {
        Write(piece);
        return;
      }
    }
    std::memcpy(block_ + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  void PutSpaces(size_t count) {
    static constexpr char kSpaces[] = "                                ";
    for (; count > 0; count -= std::min(count, sizeof kSpaces - 1))
      Put({kSpaces, std::min(count, sizeof kSpaces - 1)});
  }
  void PutNumber(int n) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    Put({digits, static_cast<size_t>(end - digits)});
  }
  // Writes what the block holds; whether every write succeeded.
  bool Flush() {
    Write({block_, used_});
    used_ = 0;
    return written_;
  }

 private:
  void Write(std::string_view piece) {
    if (written_ && !piece.empty() &&
        std::fwrite(piece.data(), 1, piece.size(), out_) != piece.size())
      written_ = false;
  }

  FILE* out_;
  char block_[1 << 16];
  size_t used_ = 0;
  bool written_ = true;
};

// Reads the generated text a line at a time, each checked against the
// line the writer writes there. With a writer, it also writes the copy as
// it goes: the text, and a directive before each line that stands for a
// description line other than the one the line before it leads to, and
// one back to the copy's own lines after each stretch of such lines. So a
// first pass without a writer tells whether the whole text is fsmgen's,
// and a second writes it, with nothing kept between them but the line
// being read.
class LineMatcher {
 public:
  LineMatcher(GeneratedText& text, const DirectiveFiles& files,
              PieceWriter* copy)
      : text_(text), files_(files), copy_(copy) {}

  // Whether every line so far was the one expected, and all are read.
  bool Matched() const { return matched_; }
  // The last line read goes to the copy first.
  bool AtEnd() {
    PutLine();
    std::string_view rest;
    return !text_.Next(rest) && !text_.Failed();
  }

  // The next line, when it is the pieces. Once a line has differed, the
  // rest is not read.
  template <typename Parts>
  void Expect(const Parts& pieces) {
    if (!matched_) return;
    const std::string_view line = NextLine();
    if (matched_ && !LineIs(line, pieces)) matched_ = false;
  }
  void Expect(Pieces pieces) { Expect<Pieces>(pieces); }
  // The next line, when it starts with start.
  void ExpectStart(std::string_view start) {
    if (!matched_) return;
    const std::string_view line = NextLine();
    if (matched_ && line.compare(0, start.size(), start) != 0) matched_ = false;
  }
  // The next line, when it is the pieces that make() gives, reported at
  // the description's line. Only the first directive of a stretch names the
  // description: the others keep the file name it set. The pass that
  // writes knows the line matches and makes no pieces.
  template <typename Make>
  void ExpectAt(int line, const Make& make) {
    if (line <= 0) matched_ = false;
    if (copy_ == nullptr)
      Expect(make());
    else if (matched_)
      NextLine();
    if (!matched_) return;
    if (reported_ != line)
      Directive(line, reported_ == 0 ? files_.description : "");
    reported_ = line + 1;
  }
  // The next line, a call whose pieces make() gives, head first (its
  // blanks and what precedes the name), then the name: reported at the
  // name's place, and in the copy with the blanks that put the name at its
  // column there. A column too close to the line's start for what precedes
  // the name, or past kMostPaddedColumn, keeps the line as it is.
  template <typename Make>
  void ExpectCallAt(SourcePos at, std::string_view head, const Make& make) {
    ExpectAt(at.line, make);
    if (!matched_ || copy_ == nullptr || at.column > kMostPaddedColumn) return;
    const size_t blanks = head.find_first_not_of(' ');
    const size_t before = head.size() - blanks;  // "s." and the like
    if (blanks == std::string_view::npos || size_t(at.column) <= before) return;
    copy_->PutSpaces(size_t(at.column) - 1 - before);
    skipped_ = blanks;
  }
  // Back to the copy's own lines after lines reported at the description's.
  void Back() {
    if (!matched_ || reported_ == 0) return;
    // The line after the directive is the copy's next one.
    PutLine();
    Directive(lines_ + directives_ + 2, files_.copy);
    reported_ = 0;
  }

 private:
  // The next line without its newline; none, and no match, at the end of
  // the text or where a line has no newline. The line before goes to the
  // copy first.
  std::string_view NextLine() {
    PutLine();
    if (!text_.Next(line_) || line_.back() != '\n') {
      matched_ = false;
      line_ = {};
      return {};
    }
    ++lines_;
    return line_.substr(0, line_.size() - 1);
  }
  // The line read last, less the blanks a call's padding replaced, unless
  // it is in the copy already.
  void PutLine() {
    if (copy_ != nullptr) copy_->Put(line_.substr(skipped_));
    line_ = {};
    skipped_ = 0;
  }
  // A directive before the line read last, naming file unless it is empty.
  void Directive(int line, std::string_view file) {
    ++directives_;
    if (copy_ == nullptr) return;
    copy_->Put("#line ");
    copy_->PutNumber(line);
    if (!file.empty()) {
      copy_->Put(" \"");
      copy_->Put(file);
      copy_->Put("\"");
    }
    copy_->Put("\n");
  }

  GeneratedText& text_;
  const DirectiveFiles& files_;
  PieceWriter* copy_;
  std::string_view line_;  // read and not yet in the copy
  size_t skipped_ = 0;     // the blanks of line_ left out of the copy
  int lines_ = 0;          // the lines read
  int directives_ = 0;
  int reported_ = 0;  // the description's line of the next line, or 0
  bool matched_ = true;
};

// A state's transition functions, as the writer writes them: the lines of
// its templates, the steps of ForEachStep between the head and the end;
// the names in them are read only by the pass that compares.
// The head, the switch and the closing brace stand for the transition (the
// place of its event), each call for the action it names.
void MatchTransitions(LineMatcher& lines, const ModelNode* state,
                      TransitionsAhead& ahead) {
  static constexpr auto kHead = TEMPLATE_PIECES(FSMGEN_TRANSITION_HEAD);
  static constexpr auto kSwitch = TEMPLATE_PIECES(FSMGEN_SWITCH_STEP);
  static constexpr auto kCall = TEMPLATE_PIECES(FSMGEN_CALL_STEP);
  static constexpr auto kEnd = TEMPLATE_PIECES(FSMGEN_TRANSITION_END);
  const std::string_view fsm = Model.FsmName;
  const std::string_view stateName = NameText(StateName(state));
  ForEachTransition(state, [&](const ModelNode* t) {
    ahead.Next();
    const int line = PosOf(t).line;
    lines.ExpectAt(line, [&] {
      return LineOf(kHead, fsm, stateName, NameText(EventOf(t)), fsm);
    });
    ForEachStep(state, t, [&](const TransitionStep& step) {
      if (step.kind == StepKind::kSwitch)
        lines.ExpectAt(
            line, [&] { return LineOf(kSwitch, fsm, NameText(step.name)); });
      else
        lines.ExpectCallAt(PosOf(step), kCall.piece[0],
                           [&] { return LineOf(kCall, NameText(step.name)); });
    });
    lines.ExpectAt(line, [] { return LineOf(kEnd); });
  });
  lines.Back();
  lines.Expect({""});
}

// Reads the generated text through a matcher in the order and with the
// pieces of the writer; whether every line is the one expected.
bool Matches(GeneratedText& text, const DirectiveFiles& files,
             PieceWriter* copy) {
  const std::string_view fsm = Model.FsmName;
  LineMatcher lines(text, files, copy);
  lines.ExpectStart("#include \"");
  lines.Expect({""});
  lines.ExpectStart("static char _versID[] = \"");
  lines.Expect({""});
  ForEachPlainStateName([&](const Name* state) {
    const std::string_view name = NameText(state);
    lines.Expect(
        {fsm, name, kStateSuffix, " ", fsm, "::", name, kStateSuffix, ";"});
  });
  lines.Expect({""});
  ForEachEvent([&](const Name* event) {
    lines.Expect({"void ", fsm, kStateSuffix, "::", NameText(event), "( ", fsm,
                  "& ) {}"});
  });
  lines.Expect({""});
  TransitionsAhead ahead(TransitionsAhead::kSteps);
  ForEachState([&lines, &ahead](const ModelNode* state) {
    MatchTransitions(lines, state, ahead);
  });
  if (HasInitialState()) {
    lines.Expect({fsm, "::", fsm, "() : " FSMGEN_STATE_POINTER "(&",
                  NameText(InitialStateName()), kStateSuffix, ") {"});
    lines.Expect({"}"});
  }
  return lines.Matched() && lines.AtEnd();
}

// The stream's bytes from its start to its end, as they are.
bool CopyWhole(GeneratedText& text, PieceWriter& copy) {
  for (std::string_view line; text.Next(line);) copy.Put(line);
  return !text.Failed();
}

}  // namespace

bool DirectiveFileName(std::string_view name, std::string& quoted) {
  if (name.find_first_of("\n\r") != std::string_view::npos) return false;
  quoted = EscapeQuotes(name);
  return true;
}

CopyStatus WriteWithLineDirectives(GeneratedText& generated,
                                   const DirectiveFiles* files, FILE* out) {
  PieceWriter copy(out);
  bool read = true;
  if (files != nullptr && Matches(generated, *files, nullptr)) {
    generated.Rewind();
    Matches(generated, *files, &copy);
  } else {
    generated.Rewind();
    read = CopyWhole(generated, copy);
  }
  // A failed read ends the first pass as a line that differs would: the
  // second pass, reading the same bytes again, then fails the same way.
  if (generated.Changed()) return CopyStatus::kChanged;
  if (!read || generated.Failed()) return CopyStatus::kReadFailed;
  return copy.Flush() ? CopyStatus::kWritten : CopyStatus::kWriteFailed;
}
