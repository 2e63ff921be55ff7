#include "lines/line_directives.h"

#include <vector>

#include "base/escape_quotes.h"
#include "model/generated_names.h"
#include "model/model.h"

namespace {

// The lines of a text, each without its newline; false when the text does
// not end in one, as no file fsmgen writes does.
bool SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return true;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string Text(const Name* name) { return std::string(NameText(name)); }

// The copy as it is written: each generated line in turn, checked against
// the line the writer writes there, with the directives around the lines
// that the description's lines stand for.
class DirectedCopy {
 public:
  DirectedCopy(const std::vector<std::string_view>& lines,
               const DirectiveFiles& files)
      : lines_(lines), files_(files) {
    text_.reserve(lines.size() * 40 + 4096);
  }

  // Whether every line so far was the one expected, and all are read.
  bool Matched() const { return matched_; }
  bool AtEnd() const { return next_ == lines_.size(); }
  const std::string& Text() const { return text_; }

  // The next line, when it is expected, copied as it stands.
  void Copy(std::string_view expected) {
    if (Take([expected](std::string_view line) { return line == expected; }))
      Put(lines_[next_ - 1]);
  }
  // The next line, when it starts with start, copied as it stands.
  void CopyStartingWith(std::string_view start) {
    if (Take(
            [start](std::string_view line) { return StartsWith(line, start); }))
      Put(lines_[next_ - 1]);
  }
  // The next line, when it is expected, reported at the description's line.
  void CopyAt(std::string_view expected, int line) {
    if (line <= 0) matched_ = false;
    if (!Take([expected](std::string_view l) { return l == expected; })) return;
    if (reported_ != line) {
      Directive(line, files_.description);
      reported_ = line;
    }
    Put(expected);
  }
  // Back to the copy's own lines after lines reported at the description's.
  void Back() {
    if (reported_ == 0) return;
    // The line after the directive is the copy's next one.
    Directive(written_ + 2, files_.copy);
    reported_ = 0;
  }

 private:
  template <typename Test>
  bool Take(Test test) {
    if (!matched_ || next_ == lines_.size() || !test(lines_[next_]))
      return matched_ = false;
    ++next_;
    return true;
  }
  void Put(std::string_view line) {
    text_.append(line.data(), line.size()) += '\n';
    ++written_;
    if (reported_ != 0) ++reported_;
  }
  void Directive(int line, const std::string& file) {
    text_ += "#line " + std::to_string(line) + " \"" + file + "\"\n";
    ++written_;
  }

  const std::vector<std::string_view>& lines_;
  const DirectiveFiles& files_;
  std::string text_;
  size_t next_ = 0;   // the next generated line to read
  int written_ = 0;   // the lines of text_
  int reported_ = 0;  // the description's line of the next line, or 0
  bool matched_ = true;
};

// A state's transition functions, in the order and form the writer gives
// them: the head, the switch to the target with the target's entry
// actions, the transition's actions and the state's exit actions. The
// head, the switch and the closing brace stand for the transition (the
// place of its event), each call for the action it names.
void CopyTransitions(DirectedCopy& copy, const ModelNode* state) {
  const std::string& fsm = Model.FsmName;
  const std::string head =
      "void " + StateClassName(fsm, NameText(StateName(state))).Text() + "::";
  const auto call = [](const Name* action) {
    return "  s." + Text(action) + "();";
  };
  ForEachTransition(state, [&](const ModelNode* t) {
    const int line = PosOf(t).line;
    copy.CopyAt(head + Text(EventOf(t)) + "(" + fsm + "& s) {", line);
    if (!StaysIn(t, state)) {
      copy.CopyAt("  s." FSMGEN_SET_STATE "(" + fsm + "::" +
                      StaticInstanceName(NameText(TargetOf(t))).Text() + ");",
                  line);
      ForEachEntryAction(TargetOf(t), [&](const EntryActionItem* i) {
        copy.CopyAt(call(EntryActionName(i)), PosOf(i).line);
      });
    }
    ForEachAction(t, [&](const ModelNode* a) {
      copy.CopyAt(call(ActionName(a)), PosOf(a).line);
    });
    ForEachExitAction(state, [&](const ModelNode* a) {
      copy.CopyAt(call(ActionName(a)), PosOf(a).line);
    });
    copy.CopyAt("}", line);
  });
  copy.Back();
  copy.Copy("");
}

}  // namespace

bool DirectiveFileName(std::string_view name, std::string& quoted) {
  if (name.find_first_of("\n\r") != std::string_view::npos) return false;
  quoted = EscapeQuotes(name);
  return true;
}

std::string WithLineDirectives(std::string_view generated,
                               const DirectiveFiles& files) {
  std::vector<std::string_view> lines;
  if (!SplitLines(generated, lines)) return std::string(generated);
  const std::string& fsm = Model.FsmName;
  DirectedCopy copy(lines, files);
  copy.CopyStartingWith("#include \"");
  copy.Copy("");
  copy.CopyStartingWith("static char _versID[] = \"");
  copy.Copy("");
  ForEachPlainStateName([&](const Name* state) {
    const std::string name = Text(state);
    copy.Copy(StateClassName(fsm, name).Text() + " " + fsm +
              "::" + StaticInstanceName(name).Text() + ";");
  });
  copy.Copy("");
  ForEachEvent([&](const Name* event) {
    copy.Copy("void " + BaseClassName(fsm).Text() + "::" + Text(event) + "( " +
              fsm + "& ) {}");
  });
  copy.Copy("");
  ForEachState(
      [&copy](const ModelNode* state) { CopyTransitions(copy, state); });
  if (HasInitialState()) {
    copy.Copy(fsm + "::" + fsm + "() : " FSMGEN_STATE_POINTER "(&" +
              StaticInstanceName(NameText(InitialStateName())).Text() + ") {");
    copy.Copy("}");
  }
  if (!copy.Matched() || !copy.AtEnd()) return std::string(generated);
  return copy.Text();
}
