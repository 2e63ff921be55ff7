// Each check below follows one construct of the generated code (see
// docs/generated-code.md): the names the machine class declares, the state
// classes and their static instances, and the calls in the transition
// functions.
#include "check/model_check.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "check/cpp_names.h"
#include "check/finding_kinds.h"
#include "check/system_headers.h"
#include "check/version_check.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/output_file_name.h"
#include "model/transition_steps.h"

namespace {

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// What the checks need to know of the whole model, gathered in one pass.
class Checker {
 public:
  explicit Checker(std::vector<Finding>& findings) : findings_(findings) {}

  void Run() {
    Gather();
    CheckHeaderItems();
    CheckHeaderFiles();
    CheckMachineAndContext();
    ForEachEvent([this](const Name* event) {
      CheckEvent(NameText(event), PosOf(FirstTransitionOn(event)));
    });
    ForEachState([this](const ModelNode* state) {
      CheckState(state);
      if (IsPlainState(state)) CheckWayOut(state);
    });
    CheckActions();
    CheckReachability();
  }

 private:
  static bool Flag(const std::vector<bool>& flags, size_t at) {
    return at < flags.size() && flags[at];
  }
  static void SetFlag(std::vector<bool>& flags, size_t at) {
    if (at >= flags.size()) flags.resize(at + 1);
    flags[at] = true;
  }

  void Add(FindingKind kind, SourcePos pos, Severity severity, std::string text,
           std::vector<FindingNote> notes) {
    Finding finding{pos, severity, std::move(text), std::move(notes)};
    finding.kind = kind;
    findings_.push_back(std::move(finding));
  }
  void Error(FindingKind kind, SourcePos pos, std::string text,
             std::vector<FindingNote> notes = {}) {
    Add(kind, pos, Severity::kError, std::move(text), std::move(notes));
  }
  void Warning(FindingKind kind, SourcePos pos, std::string text,
               std::vector<FindingNote> notes = {}) {
    Add(kind, pos, Severity::kWarning, std::move(text), std::move(notes));
  }
  void Remark(FindingKind kind, SourcePos pos, std::string text) {
    Add(kind, pos, Severity::kRemark, std::move(text), {});
  }

  void Gather() {
    machine_ = Model.FsmName;
    context_ = Model.ContextName;
    // The model is walked each time rather than its states listed once: a
    // list of a large description's states would be the largest thing the
    // check keeps.
    ForEachState([this](const ModelNode* state) {
      ForEachTransition(state, [&](const ModelNode* t) {
        if (!StaysIn(t, state)) Enter(FindState(TargetOf(t)));
      });
    });
  }

  void Enter(const ModelNode* state) {
    if (state == nullptr)
      enteredNone_ = true;  // coverage: unreachable, every target is a state
    else
      SetFlag(entered_, RecordNumber(state));
  }
  bool IsEntered(const ModelNode* state) const {
    return state == nullptr ? enteredNone_
                            : Flag(entered_, RecordNumber(state));
  }

  // The plain or super state whose name is text, or none.
  static const ModelNode* StateNamed(std::string_view text) {
    const Name* name = FindName(text);
    return name == nullptr ? nullptr : FindState(name);
  }

  // Whether text is the generated header's include guard, <machine>_H.
  bool IsGuard(std::string_view text) const {
    return !machine_.empty() && IncludeGuardName(machine_).Is(text);
  }

  // The plain state whose static instance in the machine class is named
  // text (<state>State), or none.
  const ModelNode* StaticInstanceNamed(std::string_view text) const {
    if (!EndsInStateSuffix(text)) return nullptr;
    const ModelNode* state =
        StateNamed(text.substr(0, text.size() - kStateSuffix.size()));
    return state != nullptr && IsPlainState(state) ? state : nullptr;
  }

  // Whether text is the name of the state base class, <machine>State.
  bool IsBaseClassName(std::string_view text) const {
    return !machine_.empty() && BaseClassName(machine_).Is(text);
  }

  // The state whose class is named text (<machine><state>State), or none.
  const ModelNode* StateClassNamed(std::string_view text) const {
    if (machine_.empty() ||
        text.size() <= machine_.size() + kStateSuffix.size() ||
        text.substr(0, machine_.size()) != machine_ || !EndsInStateSuffix(text))
      return nullptr;
    return StateNamed(text.substr(
        machine_.size(), text.size() - machine_.size() - kStateSuffix.size()));
  }

  static bool IsEvent(const Name* name) {
    return FirstTransitionOn(name) != nullptr;
  }

  // Whether any check of an action could find something in its name: most
  // names are ordinary, and each is looked at once, not at each call.
  bool MayTroubleAsAction(const Name* name) {
    const size_t at = RecordNumber(name);
    if (Flag(actionLookedAt_, at)) return Flag(actionMayTrouble_, at);
    SetFlag(actionLookedAt_, at);
    const std::string_view text = NameText(name);
    const bool may =
        IdentifierTrouble(text) != NameTrouble::kNone || IsGuard(text) ||
        text == context_ || text == machine_ || IsBaseClassName(text) ||
        StateClassNamed(text) != nullptr ||
        StaticInstanceNamed(text) != nullptr || text == kSetStateMember ||
        text == kStatePointerMember || text == kGetStateMember || IsEvent(name);
    if (may) SetFlag(actionMayTrouble_, at);
    return may;
  }

  static FindingNote StateNote(const ModelNode* state) {
    return {PosOf(state),
            "state " + Quoted(NameText(StateName(state))) + " is here"};
  }

  void CheckHeaderItems() {
    const SourcePos list = Model.StateListPos;
    if (machine_.empty())
      Error(FindingKind::kNoMachineName, list,
            "no FSMName item: the generated files are named '.h' and '.cpp' "
            "and the machine class has no name");
    if (context_.empty())
      Error(FindingKind::kNoContext, list,
            "no Context item: the machine class derives from no class");
    if (!HasInitialState())
      Warning(FindingKind::kNoInitial, list,
              "no Initial item: the machine's state is never set, so its "
              "first event is undefined behaviour");
    const std::vector<InitialItem>& initials = Model.Initials;
    for (size_t i = 1; i < initials.size(); ++i)
      Warning(FindingKind::kInitialRepeated, initials[i].pos,
              "Initial given again: " + Quoted(NameText(initials[i].name)) +
                  " replaces " + Quoted(NameText(initials[i - 1].name)) +
                  ", which is dropped unchecked",
              {{initials[i - 1].pos, "the earlier Initial item is here"}});
  }

  // The generated header includes each Header item's file before its own
  // classes: the generated implementation, which includes the header,
  // would then define its members before the classes are declared.
  void CheckHeaderFiles() {
    if (machine_.empty()) return;
    const std::string implementation = OutputFileName("cpp");
    for (const HeaderItem& item : Model.Headers)
      if (NameText(item.name) == implementation)
        Error(FindingKind::kHeaderIsImplementation, item.pos,
              "Header " + Quoted(implementation) +
                  " is the generated implementation file, which "
                  "the generated header would include before its "
                  "own classes");
  }

  void CheckMachineAndContext() {
    const SourcePos at = Model.FsmNamePos;
    if (!machine_.empty()) {
      const NameTrouble trouble = IdentifierTrouble(machine_);
      // offsetof is a function-like macro: only the constructor's
      // declaration, there when the machine has an initial state, calls it.
      if (trouble != NameTrouble::kNone &&
          (machine_ != "offsetof" || HasInitialState()))
        Error(FindingKind::kNotACppName, at,
              "machine name " + Quoted(machine_) + " " + TroubleText(trouble));
      else if (IsStddefType(machine_))
        Error(FindingKind::kNotACppName, at,
              "machine name " + Quoted(machine_) +
                  " is a type of <stddef.h>, which the generated header "
                  "includes");
      else if (IsStandardNamespace(machine_))
        Error(FindingKind::kNotACppName, at,
              "machine name " + Quoted(machine_) +
                  " is the namespace of the C++ standard library");
      // The machine class has the first three, and its state pointer may
      // have the class's name as long as the class declares no constructor
      // (it does with an initial state); the state classes have StateName,
      // and name the machine class after it where they declare event
      // functions.
      if (machine_ == kGetStateMember || machine_ == kSetStateMember ||
          (machine_ == kStatePointerMember && HasInitialState()) ||
          (machine_ == kStateNameMember && HasEvents()))
        Error(FindingKind::kNameClash, at,
              "machine name " + Quoted(machine_) +
                  " is the name of a member of the generated classes, "
                  "which hides the class inside them");
      if (const std::string header = OutputFileName("h");
          IsSystemHeader(header))
        Error(FindingKind::kHidesSystemHeader, at,
              "machine name " + Quoted(machine_) +
                  " makes the generated header " + Quoted(header) +
                  ", which hides the system header <" + header +
                  "> from every file built with the output folder as "
                  "an include folder");
      if (machine_ == context_)
        Error(FindingKind::kNameClash, at,
              "machine name " + Quoted(machine_) +
                  " is also the context's name: the class would derive "
                  "from itself",
              {{Model.ContextNamePos, "the Context item is here"}});
    }
    if (context_.empty()) return;
    const SourcePos contextAt = Model.ContextNamePos;
    const NameTrouble trouble = IdentifierTrouble(context_);
    // offsetof is a function-like macro, and no parenthesis follows the
    // context's name.
    if (trouble != NameTrouble::kNone && context_ != "offsetof")
      Error(FindingKind::kNotACppName, contextAt,
            "context name " + Quoted(context_) + " " + TroubleText(trouble));
    else if (IsStddefType(context_))
      Error(FindingKind::kNotACppName, contextAt,
            "context name " + Quoted(context_) +
                " is a type of <stddef.h>, not a class");
    else if (IsStandardNamespace(context_))
      Error(FindingKind::kNotACppName, contextAt,
            "context name " + Quoted(context_) +
                " is the namespace of the C++ standard library");
    else if (IncludeGuardName(machine_).Is(context_))
      Error(FindingKind::kNotACppName, contextAt,
            "context name " + Quoted(context_) +
                " is the generated header's include guard macro");
    if (IsBaseClassName(context_))
      Error(FindingKind::kNameClash, contextAt,
            "context name " + Quoted(context_) +
                " is the name of the generated state base class");
    if (const ModelNode* state = StateClassNamed(context_))
      Error(FindingKind::kNameClash, contextAt,
            "context name " + Quoted(context_) +
                " is the name of the generated class of state " +
                Quoted(NameText(StateName(state))),
            {StateNote(state)});
  }

  // A name the generated code uses as a member function: the trouble of
  // the name itself. The macros trouble only the code that spells the name
  // out; a context class declared before the generated header is included
  // may declare them, one declared after it cannot, so macros are errors
  // where the code uses them and warnings where it does not (used).
  bool MemberNameTrouble(std::string_view text, SourcePos at,
                         const std::string& what, bool used) {
    const NameTrouble trouble = IdentifierTrouble(text);
    const bool guard = IsGuard(text);
    if (trouble == NameTrouble::kNone && !guard) return false;
    const std::string message =
        what + " " + Quoted(text) + " " +
        (guard ? "is the generated header's include guard macro"
               : TroubleText(trouble));
    if (used || (trouble != NameTrouble::kStddefMacro && !guard))
      Error(FindingKind::kNotACppName, at, message);
    else
      Warning(FindingKind::kNotACppName, at,
              message +
                  ": only a context class declared before the "
                  "generated header can declare it");
    return true;
  }

  // Whether state has a transition on the event named text.
  static bool HasTransitionOn(const ModelNode* state, std::string_view text) {
    bool found = false;
    ForEachTransition(state, [&](const ModelNode* t) {
      found = found || NameText(EventOf(t)) == text;
    });
    return found;
  }

  // With an event StateName, the classes declare StateName(M&) (the base
  // class, and states with a transition on it) beside StateName() const
  // (the base class and the plain states). clang's -Woverloaded-virtual (in
  // -Wall) refuses a class that declares a StateName that the nearest base
  // class declaring any StateName does not: that one hides the others. The
  // state whose class does, or none.
  const ModelNode* StateHidingStateName() const {
    enum { kConst = 1, kEvent = 2 };
    std::unordered_map<const ModelNode*, int>
        nearest;  // declared, or inherited
    const ModelNode* hiding = nullptr;
    ForEachState([&](const ModelNode* state) {
      if (hiding != nullptr) return;
      const int declared =
          (IsPlainState(state) ? kConst : 0) |
          (HasTransitionOn(state, kStateNameMember) ? kEvent : 0);
      const Name* superstate = SuperstateOf(state);
      const int base = superstate != nullptr ? nearest[FindState(superstate)]
                                             : kConst | kEvent;
      if ((declared & ~base) != 0) hiding = state;
      nearest[state] = declared != 0 ? declared : base;
    });
    return hiding;
  }

  // at: the event's first transition.
  void CheckEvent(std::string_view text, SourcePos at) {
    if (MemberNameTrouble(text, at, "event", true)) return;
    // Most events have no finding: the message is made only for one.
    const auto event = [text] { return "event " + Quoted(text); };
    if (text == machine_) {
      Error(FindingKind::kNameClash, at,
            event() +
                " is the machine name: the machine class cannot "
                "declare a member function of its own name");
    } else if (IsBaseClassName(text)) {
      Error(FindingKind::kNameClash, at,
            event() +
                " is the name of the state base class, which the "
                "machine class declares it in");
    } else if (const ModelNode* state = StaticInstanceNamed(text)) {
      Error(FindingKind::kNameClash, at,
            event() + " is the name of the static instance of state " +
                Quoted(NameText(StateName(state))) + " in the machine class",
            {StateNote(state)});
    } else if (const ModelNode* state = StateClassNamed(text);
               state != nullptr && IsPlainState(state)) {
      Error(FindingKind::kNameClash, at,
            event() + " is the name of the class of state " +
                Quoted(NameText(StateName(state))) +
                ", which the machine class uses for its static instance",
            {StateNote(state)});
    } else if (state != nullptr && HasTransitionOn(state, text)) {
      Error(FindingKind::kNameClash, at,
            event() + " is the name of the class of state " +
                Quoted(NameText(StateName(state))) +
                ", which cannot declare a member function of its own name",
            {StateNote(state)});
    } else if (text == kStatePointerMember) {
      Error(FindingKind::kNameClash, at,
            event() + " is the name of the machine's state pointer");
    } else if (text == kSetStateMember || text == kGetStateMember) {
      Warning(FindingKind::kOverloadsMember, at,
              event() + " overloads the machine's own " + std::string(text) +
                  ": calling " + std::string(text) +
                  "() on the machine fires the event");
    } else if (text == kStateNameMember) {
      if (const ModelNode* state = StateHidingStateName())
        Error(FindingKind::kNameClash, at,
              event() +
                  " and the states' StateName() hide each other in the "
                  "class of state " +
                  Quoted(NameText(StateName(state))) +
                  " (clang's -Woverloaded-virtual)",
              {StateNote(state)});
      else
        Warning(FindingKind::kOverloadsMember, at,
                event() + " overloads the states' StateName()");
    }
  }

  void CheckState(const ModelNode* state) {
    const std::string_view text = NameText(StateName(state));
    // Most states have no finding: the messages are made only for one.
    const auto name = [text] { return "state " + Quoted(text); };
    if (text.find('.') != std::string_view::npos) {
      Error(FindingKind::kNotACppName, PosOf(state),
            name() + " holds '.', which the name of its class " +
                Quoted(StateClassName(machine_, text).Text()) + " cannot");
      return;
    }
    CheckDuplicateEvents(state);
    if (!IsPlainState(state)) return;
    const auto instance = StaticInstanceName(text);
    const auto has = [&] {
      return "the static instance " + Quoted(instance.Text()) + " of " + name();
    };
    if (text == machine_) {
      Error(FindingKind::kNameClash, PosOf(state),
            has() + " is the name of the state base class");
    } else if (instance.Is(machine_)) {
      Error(FindingKind::kNameClash, PosOf(state),
            has() + " is the machine's own name");
    } else if (instance.Is(kStatePointerMember) ||
               instance.Is(kSetStateMember) || instance.Is(kGetStateMember)) {
      Error(FindingKind::kNameClash, PosOf(state),
            has() + " is the name of the machine's " + instance.Text());
    } else if (const ModelNode* other = StateClassOfInstance(text);
               other != nullptr && IsPlainState(other)) {
      Error(FindingKind::kNameClash, PosOf(state),
            has() + " is the name of the class of state " +
                Quoted(NameText(StateName(other))),
            {StateNote(other)});
    }
    if (!IsEntered(state) && InitialStateName() != StateName(state)) {
      Warning(FindingKind::kUnenteredState, PosOf(state),
              name() + " is not the initial state and no transition enters it");
      findings_.back().names = {std::string(text)};
    }
  }

  // The plain states the machine goes to from a plain state not reached,
  // by the transitions its class runs (its own and those it inherits), a
  // state as often as they lead to it. In a state with two transitions on
  // an event, which the generated code does not compile with, every own
  // transition counts: that is an error of its own, and a state that only
  // the second enters is no finding that follows from it.
  void PathsFrom(const ModelNode* state, std::vector<const ModelNode*>& next) {
    next.clear();
    const auto add = [&](const Name* target) {
      const ModelNode* after = FindState(target);
      if (after != nullptr && after != state) next.push_back(after);
    };
    if (Flag(twiceOnAnEvent_, RecordNumber(state)))
      ForEachTransition(state, [&](const ModelNode* t) { add(TargetOf(t)); });
    TransitionsTaken(state, taken_);
    for (const TakenTransition& t : taken_) add(t.stateAfter);
  }

  // The record of the superstate state is declared in, none at the top.
  static const ModelNode* Enclosing(const ModelNode* state) {
    const Name* superstate = SuperstateOf(state);
    return superstate == nullptr ? nullptr : FindState(superstate);
  }

  // Marks the plain states that a path from initial reaches, from each
  // state reached by its own transitions (every one, as in PathsFrom) and
  // by each superstate's transition that its class runs (TransitionTaken).
  // A superstate's transition, once it has led somewhere, is not looked at
  // again, nor a superstate all of whose transitions have, with those
  // around it: most states are reached, and their superstates' lists would
  // be walked again for each. Returns how many states it reaches.
  size_t Reach(const ModelNode* initial) {
    std::vector<const ModelNode*> queue{initial};
    SetFlag(reached_, RecordNumber(initial));
    const auto enter = [&](const Name* target) {
      const ModelNode* next = FindState(target);
      if (next == nullptr || IsReached(next)) return;
      SetFlag(reached_, RecordNumber(next));
      queue.push_back(next);
    };
    std::unordered_set<const ModelNode*> taken;
    // By a superstate's record number: its transitions not taken yet, plus
    // one (0: not counted yet); and whether it and those around it have
    // none left.
    std::vector<uint32_t> untaken;
    std::vector<bool> done;
    for (size_t i = 0; i < queue.size(); ++i) {
      const ModelNode* state = queue[i];
      ForEachTransition(state, [&](const ModelNode* t) { enter(TargetOf(t)); });
      std::vector<const ModelNode*>& around = around_;
      around.clear();
      for (const ModelNode* r = Enclosing(state);
           r != nullptr && !Flag(done, RecordNumber(r)); r = Enclosing(r))
        around.push_back(r);
      for (const ModelNode* r : around) {
        const size_t at = RecordNumber(r);
        if (at >= untaken.size()) untaken.resize(at + 1);
        if (untaken[at] == 0) {
          untaken[at] = 1;
          ForEachTransition(r, [&](const ModelNode*) { ++untaken[at]; });
        }
        if (untaken[at] == 1) continue;
        ForEachTransition(r, [&](const ModelNode* t) {
          if (taken.count(t) != 0 ||
              TransitionTaken(state, EventOf(t)).transition != t)
            return;
          taken.insert(t);
          --untaken[at];
          enter(TargetOf(t));
        });
      }
      // Outwards in: a superstate is done when it and those around it are.
      for (auto r = around.rbegin(); r != around.rend(); ++r) {
        const ModelNode* outer = Enclosing(*r);
        if (untaken[RecordNumber(*r)] == 1 &&
            (outer == nullptr || Flag(done, RecordNumber(outer))))
          SetFlag(done, RecordNumber(*r));
      }
    }
    return queue.size();
  }
  bool IsReached(const ModelNode* state) const {
    return Flag(reached_, RecordNumber(state));
  }

  // A remark for a plain state with no transition, of its own or
  // inherited: the machine stays there for good. Called once for each
  // plain state, before CheckReachability.
  void CheckWayOut(const ModelNode* state) {
    ++plainStates_;
    for (const ModelNode* r = state; r != nullptr; r = Enclosing(r))
      if (HasTransitions(r)) return;
    Remark(FindingKind::kNoWayOut, PosOf(state),
           "state " + Quoted(NameText(StateName(state))) +
               " has no transition of its own or inherited: once in it, the "
               "machine stays there");
  }

  // The plain states not reached, in text order, with their paths in
  // pathsFrom_.
  std::vector<const ModelNode*> Unreached() {
    std::vector<const ModelNode*> unreached;
    ForEachState([&](const ModelNode* state) {
      if (!IsPlainState(state) || IsReached(state)) return;
      unreached.push_back(state);
      PathsFrom(state, pathsFrom_[state]);
    });
    std::stable_sort(unreached.begin(), unreached.end(),
                     [](const ModelNode* a, const ModelNode* b) {
                       return Before(PosOf(a), PosOf(b));
                     });
    return unreached;
  }

  // The reached state that the fewest transitions lead to from the states
  // of set, none when no path leads out of them to one.
  const ModelNode* NearestReached(const std::vector<const ModelNode*>& set) {
    std::vector<const ModelNode*> queue = set;
    std::unordered_map<const ModelNode*, bool> seen;
    for (const ModelNode* state : set) seen[state] = true;
    for (size_t i = 0; i < queue.size(); ++i)
      for (const ModelNode* next : pathsFrom_[queue[i]]) {
        if (IsReached(next)) return next;
        if (!seen[next]) {
          seen[next] = true;
          queue.push_back(next);
        }
      }
    return nullptr;
  }

  // One warning for each set of plain states that the machine never
  // reaches from its initial state though transitions enter them (a state
  // no transition enters has its warning of its own): the states that the
  // transitions among them join, named at the first in the text.
  void CheckReachability() {
    const ModelNode* initial =
        HasInitialState() ? FindState(InitialStateName()) : nullptr;
    // With no initial state nothing is reached (the missing Initial item
    // has its warning); with every state reached there is nothing to tell.
    if (initial == nullptr || !IsPlainState(initial) ||
        Reach(initial) == plainStates_)
      return;
    std::vector<const ModelNode*> unreached = Unreached();
    unreached.erase(
        std::remove_if(unreached.begin(), unreached.end(),
                       [this](const ModelNode* s) { return !IsEntered(s); }),
        unreached.end());
    for (const std::vector<const ModelNode*>& set : JoinedSets(unreached))
      WarnUnreached(set, initial);
    pathsFrom_.clear();
  }

  // states cut into the sets that the transitions among them join (in
  // either direction), each in text order, in the order of its first.
  std::vector<std::vector<const ModelNode*>> JoinedSets(
      const std::vector<const ModelNode*>& states) {
    std::unordered_map<const ModelNode*, size_t> index;
    for (size_t i = 0; i < states.size(); ++i) index[states[i]] = i;
    std::vector<size_t> parent(states.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    const auto find = [&parent](size_t i) {
      while (parent[i] != i) i = parent[i] = parent[parent[i]];
      return i;
    };
    for (size_t i = 0; i < states.size(); ++i)
      for (const ModelNode* next : pathsFrom_[states[i]])
        if (const auto at = index.find(next); at != index.end()) {
          const size_t a = find(i), b = find(at->second);
          parent[std::max(a, b)] = std::min(a, b);
        }
    std::vector<std::vector<const ModelNode*>> sets;
    std::vector<size_t> setOf(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
      const size_t r = find(i);
      if (r == i) {
        setOf[i] = sets.size();
        sets.emplace_back();
      }
      sets[setOf[r]].push_back(states[i]);
    }
    return sets;
  }

  // The warning of a set, with a note at each of its other states and one
  // at the nearest state reached that they lead to. A large set is named
  // by its first kMostNamed states and the count of the others; the
  // finding's names hold them all.
  void WarnUnreached(const std::vector<const ModelNode*>& set,
                     const ModelNode* initial) {
    constexpr size_t kMostNamed = 10;
    const size_t named = set.size() > kMostNamed ? kMostNamed - 1 : set.size();
    std::string names;
    std::vector<FindingNote> notes;
    for (size_t i = 0; i < named; ++i) {
      names += (i == 0                ? ""
                : i + 1 == set.size() ? " and "
                                      : ", ") +
               Quoted(NameText(StateName(set[i])));
      if (i != 0) notes.push_back(StateNote(set[i]));
    }
    if (named < set.size())
      names += " and " + std::to_string(set.size() - named) + " more";
    const bool one = set.size() == 1;
    if (const ModelNode* nearest = NearestReached(set))
      notes.push_back(
          {PosOf(nearest), "state " + Quoted(NameText(StateName(nearest))) +
                               ", which the machine reaches, is the nearest " +
                               (one ? "it leads" : "they lead") + " to"});
    Warning(FindingKind::kUnreachableStates, PosOf(set.front()),
            std::string(one ? "state " : "states ") + names +
                (one ? " is" : " are") +
                " never reached: no path from the initial state " +
                Quoted(NameText(StateName(initial))) + " leads to " +
                (one ? "it" : "them"),
            std::move(notes));
    for (const ModelNode* state : set)
      findings_.back().names.emplace_back(NameText(StateName(state)));
  }

  // StateClassNamed of the static instance <text>State of a state, without
  // making its name: <machine><other>State is <text>State where text is
  // <machine><other>.
  const ModelNode* StateClassOfInstance(std::string_view text) const {
    if (machine_.empty() || text.size() <= machine_.size() ||
        text.substr(0, machine_.size()) != machine_)
      return nullptr;
    return StateNamed(text.substr(machine_.size()));
  }

  // Two transitions on one event of one state: two declarations of the same
  // member function in its class.
  void CheckDuplicateEvents(const ModelNode* state) {
    inOrder_.clear();
    ForEachTransition(state,
                      [this](const ModelNode* t) { inOrder_.push_back(t); });
    // The list is newest first; put it in text order, then each event's
    // transitions together.
    std::reverse(inOrder_.begin(), inOrder_.end());
    std::stable_sort(inOrder_.begin(), inOrder_.end(),
                     [](const ModelNode* a, const ModelNode* b) {
                       return std::less<const Name*>()(EventOf(a), EventOf(b));
                     });
    size_t first = 0;
    for (size_t i = 1; i < inOrder_.size(); ++i) {
      if (EventOf(inOrder_[i]) != EventOf(inOrder_[first])) {
        first = i;
        continue;
      }
      const std::string event = Quoted(NameText(EventOf(inOrder_[i])));
      SetFlag(twiceOnAnEvent_, RecordNumber(state));
      Error(FindingKind::kDuplicateTransition, PosOf(inOrder_[i]),
            "second transition on " + event + " in state " +
                Quoted(NameText(StateName(state))),
            {{PosOf(inOrder_[first]),
              "first transition on " + event + " is here"}});
    }
  }

  // The actions the generated code calls, and those it never calls: the
  // context class declares them all, the transition functions call some.
  void CheckActions() {
    ForEachState([this](const ModelNode* state) {
      ForEachTransition(state, [this](const ModelNode* t) {
        ForEachAction(t, [this](const ModelNode* a) {
          CheckAction(ActionName(a), PosOf(a), true);
        });
      });
      const bool called = HasTransitions(state);
      ForEachExitAction(state, [&](const ModelNode* a) {
        CheckAction(ActionName(a), PosOf(a), called);
      });
    });
    ForEachEntryActionOwner([this](const EntryActionOwner* owner) {
      const Name* stateName = OwnerStateName(owner);
      const ModelNode* state = FindState(stateName);
      const bool super = state != nullptr && IsSuperstate(state);
      const bool called = IsEntered(state);
      ForEachEntryAction(stateName, [&](const EntryActionItem* i) {
        const Name* name = EntryActionName(i);
        CheckAction(name, PosOf(i), called);
        if (super)
          Warning(FindingKind::kSuperstateEntryAction, PosOf(i),
                  "entry action " + Quoted(NameText(name)) + " of superstate " +
                      Quoted(NameText(stateName)) +
                      " never runs: no transition enters a superstate");
      });
    });
  }

  // An action is a member function of the context class, called as s.name()
  // on the machine; called says whether the generated code calls it.
  void CheckAction(const Name* name, SourcePos at, bool called) {
    if (!MayTroubleAsAction(name)) return;
    const std::string_view text = NameText(name);
    if (MemberNameTrouble(text, at, "action", called)) return;
    const std::string action = "action " + Quoted(text);
    if (text == context_) {
      Error(FindingKind::kNameClash, at,
            action +
                " is the context's name: the context class cannot "
                "declare it, it names the constructor");
      return;
    }
    if (IsBaseClassName(text)) {
      Error(FindingKind::kNameClash, at,
            action +
                " is the name of the state base class: declared in "
                "the context, it hides the class in the machine "
                "class");
      return;
    }
    if (const ModelNode* state = StateClassNamed(text);
        state != nullptr && IsPlainState(state)) {
      Error(FindingKind::kNameClash, at,
            action + " is the name of the class of state " +
                Quoted(NameText(StateName(state))) +
                ": declared in the context, it hides the class in the "
                "machine class",
            {StateNote(state)});
      return;
    }
    if (!called) return;
    if (text == machine_) {
      Error(FindingKind::kNameClash, at,
            action + " is the machine name: s." + std::string(text) +
                "() names the constructor of the machine class");
    } else if (const ModelNode* state = StaticInstanceNamed(text)) {
      Error(FindingKind::kNameClash, at,
            action + " is the name of the static instance of state " +
                Quoted(NameText(StateName(state))) + ", which cannot be called",
            {StateNote(state)});
    } else if (text == kSetStateMember || text == kStatePointerMember) {
      Error(FindingKind::kCallsMachineMember, at,
            action + " calls the machine's own " + std::string(text) +
                ", not the context's action");
    } else if (IsEvent(name)) {
      Warning(FindingKind::kCallsMachineMember, at,
              action + " is also an event: s." + std::string(text) +
                  "() fires the machine's event, not the context's action");
    } else if (text == kGetStateMember) {
      Warning(FindingKind::kCallsMachineMember, at,
              action +
                  " calls the machine's own GetState, not the context's "
                  "action");
    }
  }

  std::vector<Finding>& findings_;
  std::string machine_;
  std::string context_;
  // Flags by the number of a state's record or an action's name.
  std::vector<bool> entered_;
  bool enteredNone_ = false;  // a transition enters a state with no record
  std::unordered_map<const ModelNode*, std::vector<const ModelNode*>>
      pathsFrom_;              // of the states not reached, see PathsFrom
  std::vector<bool> reached_;  // by record number, from the initial state
  std::vector<bool> twiceOnAnEvent_;      // by record number
  size_t plainStates_ = 0;                // counted by CheckWayOut
  std::vector<const ModelNode*> around_;  // Reach's, kept for its room
  std::vector<TakenTransition> taken_;    // PathsFrom's, kept for its room
  std::vector<bool> actionLookedAt_;
  std::vector<bool> actionMayTrouble_;
  std::vector<const ModelNode*> inOrder_;
};

}  // namespace

void CheckModel(std::vector<Finding>& findings) {
  Checker(findings).Run();
  CheckVersionText(Model.VersionText, Model.VersionPos, Model.VersionCutAtNul,
                   findings);
}

std::vector<Finding> ModelFindings(bool remarks) {
  std::vector<Finding> findings;
  CheckModel(findings);
  if (!remarks) DropRemarks(findings);
  SortInTextOrder(findings);
  return findings;
}
