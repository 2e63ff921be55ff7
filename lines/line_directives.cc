#include "lines/line_directives.h"

#include <charconv>
#include <cstring>
#include <initializer_list>

#include "base/escape_quotes.h"
#include "model/generated_names.h"
#include "model/model.h"

namespace {

// Whether line is the pieces one after the other, and nothing else.
bool LineIs(std::string_view line,
            std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) {
    if (line.compare(0, piece.size(), piece) != 0) return false;
    line.remove_prefix(piece.size());
  }
  return line.empty();
}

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
// and a second writes it, with nothing kept between them.
class LineMatcher {
 public:
  LineMatcher(std::string_view text, const DirectiveFiles& files,
              PieceWriter* copy)
      : text_(text), files_(files), copy_(copy) {}

  // Whether every line so far was the one expected, and all are read.
  bool Matched() const { return matched_; }
  bool AtEnd() const { return next_ == text_.size(); }

  // The next line, when it is the pieces. Once a line has differed, the
  // rest is not read.
  void Expect(std::initializer_list<std::string_view> pieces) {
    if (!matched_) return;
    const std::string_view line = NextLine();
    if (matched_ && !LineIs(line, pieces)) matched_ = false;
  }
  // The next line, when it starts with start.
  void ExpectStart(std::string_view start) {
    if (!matched_) return;
    const std::string_view line = NextLine();
    if (matched_ && line.compare(0, start.size(), start) != 0) matched_ = false;
  }
  // The next line, when it is the pieces, reported at the description's
  // line. Only the first directive of a stretch names the description: the
  // others keep the file name it set.
  void ExpectAt(int line, std::initializer_list<std::string_view> pieces) {
    if (line <= 0) matched_ = false;
    const size_t offset = next_;
    Expect(pieces);
    if (!matched_) return;
    if (reported_ != line)
      Directive(offset, line, reported_ == 0 ? files_.description : "");
    reported_ = line + 1;
  }
  // Back to the copy's own lines after lines reported at the description's.
  void Back() {
    if (!matched_ || reported_ == 0) return;
    // The line after the directive is the copy's next one.
    Directive(next_, lines_ + directives_ + 2, files_.copy);
    reported_ = 0;
  }
  // The rest of the text, once every line has matched.
  void Finish() {
    if (copy_ != nullptr) copy_->Put(text_.substr(copied_));
  }

 private:
  // The next line without its newline; none, and no match, at the end of
  // the text or where a line has no newline.
  std::string_view NextLine() {
    const size_t end = text_.find('\n', next_);
    if (end == std::string_view::npos) {
      matched_ = false;
      next_ = text_.size();
      return {};
    }
    const std::string_view line = text_.substr(next_, end - next_);
    next_ = end + 1;
    ++lines_;
    return line;
  }
  // A directive before the line at offset, naming file unless it is empty.
  void Directive(size_t offset, int line, std::string_view file) {
    ++directives_;
    if (copy_ == nullptr) return;
    copy_->Put(text_.substr(copied_, offset - copied_));
    copied_ = offset;
    copy_->Put("#line ");
    copy_->PutNumber(line);
    if (!file.empty()) {
      copy_->Put(" \"");
      copy_->Put(file);
      copy_->Put("\"");
    }
    copy_->Put("\n");
  }

  std::string_view text_;
  const DirectiveFiles& files_;
  PieceWriter* copy_;
  size_t next_ = 0;    // the offset of the next line
  size_t copied_ = 0;  // how much of the text the copy holds
  int lines_ = 0;      // the lines read
  int directives_ = 0;
  int reported_ = 0;  // the description's line of the next line, or 0
  bool matched_ = true;
};

// A state's transition functions, in the order and form the writer gives
// them: the head, the switch to the target with the target's entry
// actions, the transition's actions and the state's exit actions. The
// head, the switch and the closing brace stand for the transition (the
// place of its event), each call for the action it names.
void MatchTransitions(LineMatcher& lines, const ModelNode* state) {
  const std::string_view fsm = Model.FsmName;
  const std::string_view stateName = NameText(StateName(state));
  const auto call = [&lines](int line, const Name* action) {
    lines.ExpectAt(line, {"  s.", NameText(action), "();"});
  };
  ForEachTransition(state, [&](const ModelNode* t) {
    const int line = PosOf(t).line;
    lines.ExpectAt(line, {"void ", fsm, stateName, kStateSuffix,
                          "::", NameText(EventOf(t)), "(", fsm, "& s) {"});
    if (!StaysIn(t, state)) {
      lines.ExpectAt(line, {"  s." FSMGEN_SET_STATE "(", fsm,
                            "::", NameText(TargetOf(t)), kStateSuffix, ");"});
      ForEachEntryAction(TargetOf(t), [&](const EntryActionItem* i) {
        call(PosOf(i).line, EntryActionName(i));
      });
    }
    ForEachAction(
        t, [&](const ModelNode* a) { call(PosOf(a).line, ActionName(a)); });
    ForEachExitAction(
        state, [&](const ModelNode* a) { call(PosOf(a).line, ActionName(a)); });
    lines.ExpectAt(line, {"}"});
  });
  lines.Back();
  lines.Expect({""});
}

// Reads the generated text through a matcher in the order and with the
// pieces of the writer; whether every line is the one expected.
bool Matches(std::string_view generated, const DirectiveFiles& files,
             PieceWriter* copy) {
  const std::string_view fsm = Model.FsmName;
  LineMatcher lines(generated, files, copy);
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
  ForEachState(
      [&lines](const ModelNode* state) { MatchTransitions(lines, state); });
  if (HasInitialState()) {
    lines.Expect({fsm, "::", fsm, "() : " FSMGEN_STATE_POINTER "(&",
                  NameText(InitialStateName()), kStateSuffix, ") {"});
    lines.Expect({"}"});
  }
  const bool matched = lines.Matched() && lines.AtEnd();
  if (matched) lines.Finish();
  return matched;
}

}  // namespace

bool DirectiveFileName(std::string_view name, std::string& quoted) {
  if (name.find_first_of("\n\r") != std::string_view::npos) return false;
  quoted = EscapeQuotes(name);
  return true;
}

bool WriteWithLineDirectives(std::string_view generated,
                             const DirectiveFiles* files, FILE* out) {
  PieceWriter copy(out);
  if (files != nullptr && Matches(generated, *files, nullptr)) {
    Matches(generated, *files, &copy);
  } else {
    copy.Put(generated);
  }
  return copy.Flush();
}
