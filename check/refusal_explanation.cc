// fsmgen's refusals of the model told in the user's terms: what the name
// is, where it is declared, and why it cannot stand where it does; with
// the smallest mend after which the reader goes on (a target that stays
// instead, a construct blanked out).
#include <algorithm>
#include <string>
#include <vector>

#include "check/did_you_mean.h"
#include "check/explanation.h"
#include "model/model.h"
#include "reader/grammar.hh"

namespace {

// What the explanation tells: a name declared nowhere, a superstate
// where a plain state belongs, or a plain state where a superstate does.
enum class RefusalKind { kNotDefined, kSuperstate, kPlainState, kOther };

struct RefusalFacts {
  RefusalKind kind = RefusalKind::kOther;
  std::string name;
};

// The kind of a refusal and the name it is about, from its record.
RefusalFacts FactsOf(const Refusal& refusal) {
  RefusalFacts facts;
  if (!refusal.names.empty()) facts.name = refusal.names.front();
  switch (refusal.kind) {
    case Refusal::kUndeclaredSuperstate:
    case Refusal::kUndeclaredInitial:
    case Refusal::kUndeclaredTarget:
      facts.kind = RefusalKind::kNotDefined;
      break;
    case Refusal::kSuperstateAsPlainState:
    case Refusal::kSuperstateAsTarget:
    case Refusal::kSuperstateAsInitial:
      facts.kind = RefusalKind::kSuperstate;
      break;
    case Refusal::kPlainStateAsSuperstate:
    case Refusal::kPlainStateAsParent:
      facts.kind = RefusalKind::kPlainState;
      break;
    default:  // coverage: unreachable, only the model's refusals come here
      break;  // coverage: unreachable, as above
  }
  return facts;
}

std::string At(SourcePos pos) {
  return std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

class ModelRefusal {
 public:
  ModelRefusal(const Refusal& refusal, RepairedText& text, size_t lastRead)
      : refusal_(refusal),
        text_(text),
        tokens_(text.Tokens()),
        facts_(FactsOf(refusal)),
        lastRead_(std::min(text.TokenAt(lastRead), tokens_.size())) {}

  Explanation Explain() {
    Tell();
    // Every use of a name declared nowhere is an error of its own: the
    // mend of this one puts the name aside for no later refusal.
    if (facts_.kind == RefusalKind::kNotDefined)
      explanation_.putAside.erase(name());
    return std::move(explanation_);
  }

 private:
  void Tell() {
    finding().severity = Severity::kError;
    finding().pos = {refusal_.line, 1};
    finding().text = refusal_.message;
    const bool told = facts_.kind == RefusalKind::kNotDefined   ? NotDefined()
                      : facts_.kind == RefusalKind::kSuperstate ? Superstate()
                      : facts_.kind == RefusalKind::kPlainState ? PlainState()
                                                                : false;
    explanation_.noteFsmgen = told;
  }

  Finding& finding() { return explanation_.finding; }

  const std::string& name() const { return facts_.name; }
  std::string quoted() const { return QuotedText(name()); }

  bool IsName(size_t i) const {
    return i < tokens_.size() && tokens_[i].code == NAME &&
           text_.TokenText(tokens_[i]) == name();
  }
  bool Is(size_t i, int code) const {
    return i < tokens_.size() && tokens_[i].code == code;
  }
  SourcePos PosOfToken(size_t i) const { return text_.PosAt(tokens_[i].begin); }

  // Whether the refused run had read the whole state list: the refusal
  // is then one of the targets checked at its end.
  bool AtEnd() const {
    if (lastRead_ >= tokens_.size()) return true;
    int depth = 0;
    for (size_t i = 0; i <= lastRead_; ++i)
      depth += Is(i, '{') ? 1 : Is(i, '}') ? -1 : 0;
    return depth == 0 && Is(lastRead_, '}');
  }

  // The last token index up to the last token the refused run read for
  // which match holds, or none.
  template <typename Match>
  size_t LastBeforeRead(Match match) const {
    for (size_t i = std::min(lastRead_ + 1, tokens_.size()); i-- > 0;)
      if (match(i)) return i;
    return tokens_.size();  // coverage: unreachable, the refused run read it
  }

  // The index of the token after the block that opens at i.
  size_t AfterBlock(size_t i) const {
    int depth = 0;
    for (; i < tokens_.size(); ++i) {
      depth += Is(i, '{') ? 1 : Is(i, '}') ? -1 : 0;
      if (depth == 0) return i + 1;
    }
    return tokens_.size();
  }
  size_t AfterActionPart(size_t i) const {
    return Is(i, '{') ? AfterBlock(i) : Is(i, NAME) ? i + 1 : i;
  }
  // The index after the transition whose event is at i.
  size_t AfterTransition(size_t i) const { return AfterActionPart(i + 2); }
  // The index after the state definition whose head begins at i.
  size_t AfterDefinition(size_t i) const {
    i += Is(i, '(') ? 3 : 1;
    if (Is(i, ':')) i += 2;
    while (Is(i, '<') || Is(i, '>')) i += 2;
    if (Is(i, '{')) return AfterBlock(i);
    if (Is(i, '*')) return i + 1;
    return AfterTransition(i);
  }
  // Blanks out the tokens [first, after), putting aside the names of the
  // states they declare (those in the state list itself, not in a
  // transition list): a later refusal about one follows from the mend.
  void BlankTokens(size_t first, size_t after) {
    after = std::min(after, tokens_.size());
    int depth = 0;
    for (size_t i = 0; i < after; ++i) {
      if (i >= first && depth == 1 && Is(i, NAME))
        explanation_.putAside.insert(std::string(text_.TokenText(tokens_[i])));
      depth += Is(i, '{') ? 1 : Is(i, '}') ? -1 : 0;
    }
    const size_t end =
        after > first ? tokens_[after - 1].end : tokens_[first].end;
    text_.Blank(tokens_[first].begin, std::min(end, text_.Text().size()));
    explanation_.repaired = true;
  }

  // The head of a superstate of this name, "(name)", at or after token
  // from; none when there is no such head.
  size_t SuperstateHead(size_t from) const {
    for (size_t i = from; i + 2 < tokens_.size(); ++i)
      if (Is(i, '(') && IsName(i + 1) && Is(i + 2, ')')) return i + 1;
    return tokens_.size();
  }

  static SourcePos DeclaredAt(const ModelNode* state) { return PosOf(state); }
  const ModelNode* State() const {
    const Name* found = FindName(name());
    return found == nullptr ? nullptr : FindState(found);
  }

  void Declared(const ModelNode* state, const std::string& what) {
    finding().notes.push_back(
        {DeclaredAt(state), what + " " + quoted() + " is declared here"});
  }

  void Suggest(const std::vector<std::string_view>& candidates) {
    const std::string closest = ClosestName(name(), candidates);
    if (closest.empty()) return;
    explanation_.quietNames.insert(closest);
    finding().notes.push_back(
        {finding().pos, "did you mean " + QuotedText(closest) + "?"});
    finding().fixIts.push_back({finding().pos, int(name().size()), closest});
  }
  std::vector<std::string_view> PlainStates() const {
    std::vector<std::string_view> names;
    ForEachState([&names](const ModelNode* state) {
      if (IsPlainState(state)) names.push_back(NameText(StateName(state)));
    });
    return names;
  }
  std::vector<std::string_view> Superstates() const {
    std::vector<std::string_view> names;
    for (size_t i = 0; i + 2 < tokens_.size(); ++i)
      if (Is(i, '(') && Is(i + 1, NAME) && Is(i + 2, ')'))
        names.push_back(text_.TokenText(tokens_[i + 1]));
    return names;
  }

  // The Initial item that names the state, if it is the one the refusal
  // is about: the last, on the refusal's line.
  bool IsInitialRefused() const {
    if (Model.Initials.empty()) return false;
    const InitialItem& last = Model.Initials.back();
    return NameText(last.name) == name() && last.line == refusal_.line;
  }
  void DropInitial() {
    const size_t at = text_.TokenAt(text_.OffsetOf(Model.Initials.back().pos));
    BlankTokens(at - 1, at + 1);
    explanation_.initialDropped = true;
  }

  // The transition on the refusal's line that the refusal is about: the
  // first of its line when the targets were checked at the end, else the
  // last one read. The index of its event token, or none; owner receives
  // the state it belongs to.
  size_t RefusedTransition(bool staying, const ModelNode*& owner) const {
    size_t chosen = tokens_.size();
    const bool atEnd = AtEnd();
    ForEachState([&](const ModelNode* state) {
      ForEachTransition(state, [&](const ModelNode* t) {
        if (ReportLineOf(t) != refusal_.line) return;
        const bool stays = StaysIn(t, state);
        if (stays != staying ||
            NameText(stays ? StateName(state) : TargetOf(t)) != name())
          return;
        const size_t at = text_.TokenAt(text_.OffsetOf(PosOf(t)));
        if (at >= tokens_.size()) return;
        const bool better =
            chosen == tokens_.size() || (atEnd ? at < chosen : at > chosen);
        if (better && (atEnd || at <= lastRead_)) {
          chosen = at;
          owner = state;
        }
      });
    });
    return chosen;
  }

  // A transition that cannot stand: it stays instead, when its state is
  // a plain state, or goes.
  void MendTransition(size_t event, const ModelNode* owner) {
    if (owner != nullptr && IsPlainState(owner) && Is(event + 1, NAME)) {
      const TextToken& target = tokens_[event + 1];
      std::string stays(target.end - target.begin, ' ');
      stays[0] = '*';
      text_.Overwrite(target.begin, stays);
      explanation_.repaired = true;
      return;
    }
    BlankTokens(event, AfterTransition(event));
  }

  bool NotDefined() {
    if (AtEnd() && IsInitialRefused()) {
      finding().pos = Model.Initials.back().pos;
      finding().kind = FindingKind::kUndeclaredInitial;
      finding().text = "initial state " + quoted() + " is not declared";
      Suggest(PlainStates());
      DropInitial();
      return true;
    }
    const ModelNode* owner = nullptr;
    const size_t event =
        AtEnd() ? RefusedTransition(false, owner) : tokens_.size();
    if (event < tokens_.size()) {
      finding().pos = PosOfToken(event + 1);
      finding().kind = FindingKind::kUndeclaredTarget;
      finding().text = "target state " + quoted() + " is not declared";
      Suggest(PlainStates());
      MendTransition(event, owner);
      return true;
    }
    return UndefinedParent();
  }

  // "A : S" before any "(S)".
  bool UndefinedParent() {
    const size_t parent = LastBeforeRead(
        [this](size_t i) { return i > 0 && Is(i - 1, ':') && IsName(i); });
    if (parent >= tokens_.size()) return false;
    finding().pos = PosOfToken(parent);
    const size_t later = SuperstateHead(parent);
    if (later < tokens_.size()) {
      finding().kind = FindingKind::kUndeclaredSuperstate;
      finding().text = quoted() + " is declared as a superstate only at " +
                       At(PosOfToken(later)) + ", after this use";
      finding().notes.push_back(
          {PosOfToken(later), "superstate " + quoted() + " is declared here"});
    } else {
      finding().kind = FindingKind::kUndeclaredSuperstate;
      finding().text = "superstate " + quoted() + " is not declared";
      Suggest(Superstates());
    }
    BlankTokens(parent - 1, parent + 1);
    return true;
  }

  // A superstate where a plain state belongs: a transition that enters a
  // superstate (or stays in one), an Initial item naming one, or a plain
  // state's head.
  bool Superstate() {
    const ModelNode* state = State();
    if (AtEnd() && IsInitialRefused()) {
      finding().pos = Model.Initials.back().pos;
      finding().kind = FindingKind::kSuperstateAsInitial;
      finding().text = quoted() + " is a superstate (declared at " +
                       At(DeclaredAt(state)) +
                       "); an initial state must be a plain state";
      Declared(state, "superstate");
      DropInitial();
      return true;
    }
    const ModelNode* owner = nullptr;
    size_t event = RefusedTransition(false, owner);
    if (event < tokens_.size()) {
      finding().pos = PosOfToken(event + 1);
      finding().kind = FindingKind::kSuperstateAsTarget;
      finding().text = quoted() + " is a superstate (declared at " +
                       At(DeclaredAt(state)) +
                       "); a transition enters one of its states, not it";
      Declared(state, "superstate");
      MendTransition(event, owner);
      return true;
    }
    event = RefusedTransition(true, owner);
    if (event < tokens_.size()) {
      finding().pos = PosOfToken(event + 1);
      finding().kind = FindingKind::kSuperstateAsTarget;
      finding().text = "'*' would stay in superstate " + quoted() +
                       ", and a transition cannot enter a superstate: a "
                       "superstate's transition names its target";
      Declared(state, "superstate");
      MendTransition(event, owner);
      return true;
    }
    const size_t head = LastBeforeRead([this](size_t i) {
      return IsName(i) && !Is(i - 1, '(') && !Is(i - 1, ':');
    });
    if (head >= tokens_.size() || state == nullptr) return false;
    finding().pos = PosOfToken(head);
    finding().kind = FindingKind::kSuperstateAsPlainState;
    finding().text = quoted() + " is declared as a superstate at " +
                     At(DeclaredAt(state)) +
                     " and cannot also be a plain state; its head is "
                     "written '(" +
                     name() + ")'";
    Declared(state, "superstate");
    BlankTokens(head, AfterDefinition(head));
    // The superstate stays declared: another plain head of it is an
    // error of its own.
    explanation_.putAside.erase(name());
    return true;
  }

  // A plain state where a superstate belongs: a plain state named as a
  // superstate, in its own head or as another state's superstate.
  bool PlainState() {
    const ModelNode* state = State();
    const size_t head = LastBeforeRead([this](size_t i) {
      return IsName(i) &&
             (Is(i - 1, ':') || (Is(i - 1, '(') && Is(i + 1, ')')));
    });
    if (head >= tokens_.size() || state == nullptr) return false;
    finding().pos = PosOfToken(head);
    finding().kind = FindingKind::kPlainStateAsSuperstate;
    if (Is(head - 1, '(')) {
      finding().text = quoted() + " is declared as a plain state at " +
                       At(DeclaredAt(state)) +
                       " and cannot become a superstate";
      Declared(state, "state");
      explanation_.putAside.insert(name());
      BlankTokens(head - 1, AfterDefinition(head - 1));
      return true;
    }
    finding().text = quoted() + " is a plain state (declared at " +
                     At(DeclaredAt(state)) +
                     "); only a superstate holds other states";
    Declared(state, "state");
    BlankTokens(head - 1, head + 1);
    return true;
  }

  const Refusal& refusal_;
  RepairedText& text_;
  const std::vector<TextToken>& tokens_;
  const RefusalFacts facts_;
  const size_t lastRead_;  // the index of the last token the run read
  Explanation explanation_;
};

}  // namespace

Explanation ExplainModelRefusal(const Refusal& refusal, RepairedText& text,
                                size_t lastRead,
                                const std::set<std::string>& putAside) {
  Explanation explanation = ModelRefusal(refusal, text, lastRead).Explain();
  explanation.cascade = putAside.count(FactsOf(refusal).name) != 0;
  return explanation;
}
