// Hover: what the generated code makes of the name at the cursor, in its
// own terms (docs/generated-code.md): a transition's function runs the
// steps the model gives it (ForEachStep, which the writer writes), and a
// state takes the transitions the model resolves for it (TransitionsTaken).
#include <algorithm>
#include <string>

#include "lsp/document_index.h"
#include "model/generated_names.h"

namespace {

// Lists longer than this end in "and N more".
constexpr size_t kMostListed = 40;

// Wraps text in backticks, markdown's inline code.
std::string Code(std::string_view text) {
  return "`" + std::string(text) + "`";
}

// Appends the items as a comma-separated list, or "none".
void List(std::string& out, const std::vector<std::string>& items) {
  // Empty items write "none" and the loop never runs; every list ends with the newline below. With
  // 45 items, the first 40 are joined and ", and 5 more" follows.
  if (items.empty()) out += "none";
  for (size_t i = 0; i < items.size() && i < kMostListed; ++i)
    out += (i == 0 ? "" : ", ") + items[i];
  if (items.size() > kMostListed)
    out += ", and " + std::to_string(items.size() - kMostListed) + " more";
  out += "\n";
}

const std::string& NameOf(const DocumentIndex& index, const StateEntry& s) {
  return index.symbols[s.symbol].name;
}

// A '*' transition names no target and renders as "`Tick` (stays)"; any other renders as "`Start`
// → `Running`".
std::string TransitionText(const DocumentIndex& index,
                           const TransitionEntry& t) {
  const std::string event = Code(index.symbols[t.event].name);
  return t.stays ? event + " (stays)"
                 : event + " → " + Code(index.symbols[t.target].name);
}

// A linear search of the state's takes, the transition indexes it answers to.
bool Takes(const StateEntry& s, int transition) {
  return std::find(s.takes.begin(), s.takes.end(), transition) != s.takes.end();
}

// The states below a superstate that take its transition: those with no
// transition of their own on its event, nor one in a superstate between.
std::vector<std::string> InheritedBy(const DocumentIndex& index,
                                     const StateEntry& owner, int transition) {
  std::vector<std::string> names;
  // Depth-first in document order: children are pushed reversed so that back() yields the first of
  // them. A state that does not take the transition is skipped with its whole subtree. For Top's
  // Halt, with children Mid (holding Low and Deep) and Side, Low has its own Halt, which gives
  // Mid, Deep, Side.
  std::vector<int> open(owner.children.rbegin(), owner.children.rend());
  while (!open.empty()) {
    const StateEntry& s = index.states[open.back()];
    open.pop_back();
    if (!Takes(s, transition)) continue;
    names.push_back(Code(NameOf(index, s)));
    open.insert(open.end(), s.children.rbegin(), s.children.rend());
  }
  return names;
}

// Builds a heading, then the signature of the owner's state-class handler, then one numbered line
// per entry of t.steps, in the order the writer emits the calls.
std::string TransitionHover(const DocumentIndex& index,
                            const TransitionEntry& t) {
  const StateEntry& owner = index.states[t.state];
  const std::string& machine = index.machineName;
  const std::string& event = index.symbols[t.event].name;
  std::string out = "**transition** " + TransitionText(index, t) + " in " +
                    Code(NameOf(index, owner)) + "\n\n";
  out += Code(StateClassName(machine, NameOf(index, owner)).Text() +
              "::" + event + "(" + machine + "& s)") +
         " runs:\n\n";
  int step = 0;
  // Numbers the lines from 1; step also counts them for the "nothing" check below.
  auto line = [&](const std::string& call, const std::string& why) {
    out +=
        std::to_string(++step) + ". " + Code("s." + call) + " — " + why + "\n";
  };
  for (const StepEntry& s : t.steps) {
    const std::string& name = index.NameOf(s.name);
    const std::string& whose = index.NameOf(s.whose);
    // A switch calls the FSMGEN_SET_STATE call with the target's static instance; the final branch
    // treats every remaining kind as an exit action.
    if (s.kind == StepKind::kSwitch)
      line(FSMGEN_SET_STATE "(" + machine +
               "::" + StaticInstanceName(name).Text() + ")",
           "switches to " + Code(name));
    else if (s.kind == StepKind::kEntry)
      line(name + "()", "entry action of " + Code(whose));
    else if (s.kind == StepKind::kAction)
      line(name + "()", "action");
    else
      line(name + "()", "exit action of " + Code(whose));
  }
  if (step == 0) out += "nothing\n";
  if (owner.superstate) {
    out += "\nInherited by ";
    // The transition's index is recovered from its address, so t must be an element of
    // index.transitions itself.
    List(out, InheritedBy(index, owner, int(&t - index.transitions.data())));
  }
  return out;
}

std::vector<std::string> Codes(const std::vector<std::string>& names) {
  std::vector<std::string> codes;
  for (const std::string& name : names) codes.push_back(Code(name));
  return codes;
}

std::string StateHover(const DocumentIndex& index, const Symbol& symbol) {
  // A symbol with no state entry gets a one-line "not defined" hover.
  const StateEntry* s =
      symbol.state < 0 ? nullptr : &index.states[symbol.state];
  if (s == nullptr) return "**state** " + Code(symbol.name) + ": not defined\n";
  std::string out =
      std::string(s->superstate ? "**superstate** " : "**state** ") +
      Code(symbol.name) + ", class " +
      Code(StateClassName(index.machineName, symbol.name).Text()) + "\n\n";
  if (symbol.name == index.initialState)
    out += "The initial state: the machine's constructor starts in it.\n\n";
  std::vector<std::string> supers;
  // Walks parent links outward until -1, so the nearest superstate comes first: Deep under Mid
  // under Top lists `Mid`, `Top`.
  for (int p = s->parent; p >= 0; p = index.states[p].parent)
    supers.push_back(Code(NameOf(index, index.states[p])));
  out += "- superstates: ";
  List(out, supers);
  out += "- entry actions: ";
  List(out, Codes(s->entryActions));
  out += "- exit actions: ";
  List(out, Codes(s->exitActions));
  std::vector<std::string> handles, inherits;
  for (int t : s->transitions)
    handles.push_back(TransitionText(index, index.transitions[t]));
  // Only ancestor transitions found in the state's takes are listed, nearest ancestor first, each
  // with the superstate that owns it.
  for (int p = s->parent; p >= 0; p = index.states[p].parent) {
    for (int t : index.states[p].transitions) {
      if (!Takes(*s, t)) continue;
      inherits.push_back(TransitionText(index, index.transitions[t]) +
                         " from " + Code(NameOf(index, index.states[p])));
    }
  }
  out += "- handles: ";
  List(out, handles);
  out += "- inherits: ";
  List(out, inherits);
  return out;
}

std::string EventHover(const DocumentIndex& index, const Symbol& symbol) {
  std::vector<std::string> handlers;
  // Each token of the event maps through transitionOf to its transition, which is listed with its
  // owning state, so an event used in two states yields two handlers.
  for (int token : symbol.tokens) {
    const TransitionEntry& t = index.transitions[index.transitionOf[token]];
    handlers.push_back(Code(NameOf(index, index.states[t.state])) + ": " +
                       TransitionText(index, t));
  }
  std::string out = "**event** " + Code(symbol.name) + ", member " +
                    Code(symbol.name + "()") + " of " +
                    Code(index.machineName) + "\n\nhandled by ";
  List(out, handlers);
  return out;
}

std::string ActionHover(const DocumentIndex& index, const Symbol& symbol) {
  std::vector<std::string> uses;
  // Scans every state's entry list, exit list and own transitions' actions; each occurrence is
  // listed, so an action used twice shows twice.
  for (const StateEntry& s : index.states) {
    const std::string state = Code(NameOf(index, s));
    for (const std::string& a : s.entryActions)
      if (a == symbol.name) uses.push_back("entry of " + state);
    for (const std::string& a : s.exitActions)
      if (a == symbol.name) uses.push_back("exit of " + state);
    for (int t : s.transitions)
      for (const std::string& a : index.transitions[t].actions)
        if (a == symbol.name)
          uses.push_back(TransitionText(index, index.transitions[t]) + " in " +
                         state);
  }
  // Names the context class only when contextName is set; otherwise the text says just "the
  // context class".
  std::string out =
      "**action** " + Code(symbol.name) + ", member " +
      Code(symbol.name + "()") + " of the context class" +
      (index.contextName.empty() ? std::string()
                                 : " " + Code(index.contextName)) +
      "\n\ncalled as ";
  List(out, uses);
  return out;
}

// The transition whose event or '*' token is token.
const TransitionEntry* TransitionAt(const DocumentIndex& index, int token) {
  // A '*' token stands right after its event token, so token - 1 reaches the event. Anything that
  // is not then an event, or is an event outside any transition, gives null.
  const IndexToken& t = index.tokens[token];
  const int event = t.role == TokenRole::kStay ? token - 1 : token;
  if (index.tokens[event].role != TokenRole::kEvent) return nullptr;
  const int transition = index.transitionOf[event];
  return transition < 0 ? nullptr : &index.transitions[transition];
}

}  // namespace

bool Hover(const DocumentIndex& index, TextPoint at, std::string& markdown,
           TextSpan& span) {
  // SymbolAt reports the token under the cursor through its out parameter; a point on no token
  // leaves -1, and there is no hover.
  int token = -1;
  index.SymbolAt(at, &token);
  if (token < 0) return false;
  const IndexToken& t = index.tokens[token];
  // An event or '*' token shows its transition's hover, then a rule, then the hover of the
  // transition's event.
  if (t.role == TokenRole::kEvent || t.role == TokenRole::kStay) {
    const TransitionEntry* transition = TransitionAt(index, token);
    if (transition == nullptr) return false;
    markdown = TransitionHover(index, *transition) + "\n---\n\n" +
               EventHover(index, index.symbols[transition->event]);
  } else if (t.symbol >= 0) {
    const Symbol& symbol = index.symbols[t.symbol];
    if (symbol.kind == SymbolKind::kState)
      markdown = StateHover(index, symbol);
    else if (symbol.kind == SymbolKind::kEvent)
      // coverage: unreachable, an event's tokens are all events, told above
      markdown = EventHover(index, symbol);
    else
      markdown = ActionHover(index, symbol);
  } else {
    // Tokens with no symbol, such as the '{', give no hover.
    return false;
  }
  // The span is set only when markdown is, and it covers the hovered token.
  span = index.SpanOf(token);
  return true;
}
