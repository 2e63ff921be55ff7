#include "lines/line_directives.h"

#include <charconv>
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

// Reads the generated text a line at a time, each checked against the line
// the writer writes there, and notes the directives that the lines
// standing for the description's need. Nothing is copied: the copy is
// written from the text and the directives once all lines matched.
class LineMatcher {
 public:
  LineMatcher(std::string_view text, std::vector<LineDirective>& directives)
      : text_(text), directives_(directives) {}

  // Whether every line so far was the one expected, and all are read.
  bool Matched() const { return matched_; }
  bool AtEnd() const { return next_ == text_.size(); }

  // The next line, when it is the pieces.
  void Expect(std::initializer_list<std::string_view> pieces) {
    const std::string_view line = NextLine();
    if (matched_ && !LineIs(line, pieces)) matched_ = false;
  }
  // The next line, when it starts with start.
  void ExpectStart(std::string_view start) {
    const std::string_view line = NextLine();
    if (matched_ && line.compare(0, start.size(), start) != 0) matched_ = false;
  }
  // The next line, when it is the pieces, reported at the description's
  // line.
  void ExpectAt(int line, std::initializer_list<std::string_view> pieces) {
    if (line <= 0) matched_ = false;
    const size_t offset = next_;
    Expect(pieces);
    if (!matched_) return;
    if (reported_ != line)
      Note(offset, line,
           reported_ == 0 ? LineDirective::kFirstOfStretch
                          : LineDirective::kInStretch);
    reported_ = line + 1;
  }
  // Back to the copy's own lines after lines reported at the description's.
  void Back() {
    if (!matched_ || reported_ == 0) return;
    // The line after the directive is the copy's next one.
    Note(next_, lines_ + static_cast<int>(directives_.size()) + 2,
         LineDirective::kBack);
    reported_ = 0;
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
  void Note(size_t offset, int line, LineDirective::Kind kind) {
    directives_.push_back({offset, line, kind});
  }

  std::string_view text_;
  size_t next_ = 0;  // the offset of the next line
  int lines_ = 0;    // the lines read
  std::vector<LineDirective>& directives_;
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

}  // namespace

bool DirectiveFileName(std::string_view name, std::string& quoted) {
  if (name.find_first_of("\n\r") != std::string_view::npos) return false;
  quoted = EscapeQuotes(name);
  return true;
}

bool FindLineDirectives(std::string_view generated,
                        std::vector<LineDirective>& directives) {
  directives.clear();
  const std::string_view fsm = Model.FsmName;
  LineMatcher lines(generated, directives);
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
  if (lines.Matched() && lines.AtEnd()) return true;
  directives.clear();
  return false;
}

bool WriteDirectedCopy(std::string_view generated,
                       const std::vector<LineDirective>& directives,
                       const DirectiveFiles& files, FILE* out) {
  bool written = true;
  const auto put = [&written, out](std::string_view piece) {
    if (written &&
        std::fwrite(piece.data(), 1, piece.size(), out) != piece.size())
      written = false;
  };
  size_t copied = 0;
  for (const LineDirective& d : directives) {
    put(generated.substr(copied, d.offset - copied));
    copied = d.offset;
    char line[32] = "#line ";
    const char* end = std::to_chars(line + 6, line + sizeof line, d.line).ptr;
    // Only the first directive of a stretch names the description: the
    // others keep the file name it set.
    const std::string_view file =
        d.kind == LineDirective::kFirstOfStretch ? files.description
        : d.kind == LineDirective::kBack         ? files.copy
                                                 : std::string_view();
    put({line, static_cast<size_t>(end - line)});
    if (!file.empty()) {
      put(" \"");
      put(file);
      put("\"");
    }
    put("\n");
  }
  put(generated.substr(copied));
  return written;
}
