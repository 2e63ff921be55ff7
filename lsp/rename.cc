// Rename of a state, event or action everywhere in the file. The new name
// must be a name as the scanner reads one, and no keyword; a state's must
// be no other state's, an event's no member the machine class already has;
// no two names may become one (an action onto an action or an event, an
// event onto one that a state handling it also handles or inherits); and
// the renamed text must give fsmgen-check no error the text did not give.
#include <set>
#include <string>
#include <utility>

#include "check/description_check.h"
#include "lsp/document_index.h"
#include "model/generated_names.h"
#include "reader/keywords.h"

namespace {

const char* KindName(SymbolKind kind) {
  return kind == SymbolKind::kState   ? "state"
         : kind == SymbolKind::kEvent ? "event"
                                      : "action";
}

// Why newName cannot name anything in a description; "" when it can.
std::string NameTrouble(std::string_view newName) {
  const std::string quoted = "'" + std::string(newName) + "'";
  if (newName.empty()) return "the new name is empty";
  if (!IsNameStart(newName[0]))
    return quoted + " is not a name: a name begins with a letter";
  for (char c : newName)
    if (!IsNameCharacter(c))
      return quoted +
             " is not a name: a name holds only letters, digits, '.' and '_'";
  if (newName.size() > kLongestName)
    return quoted + " is too long: a name has at most " +
           std::to_string(kLongestName) + " characters";
  if (const KeywordSpelling* keyword = KeywordOf(newName))
    return quoted + (keyword->keyword == Keyword::kVersion
                         ? " would begin a version line"
                         : " is a keyword");
  return "";
}

// Whether state is ancestor or one of its superstates.
bool InheritsFrom(const DocumentIndex& index, int state, int ancestor) {
  for (; state >= 0; state = index.states[state].parent)
    if (state == ancestor) return true;
  return false;
}

// A state that handles the event and is, or inherits from or passes on
// to, one that handles other: -1 when there is none.
int SharedHandler(const DocumentIndex& index, int event, int other) {
  for (const TransitionEntry& a : index.transitions) {
    if (a.event != event) continue;
    for (const TransitionEntry& b : index.transitions)
      if (b.event == other && (InheritsFrom(index, a.state, b.state) ||
                               InheritsFrom(index, b.state, a.state)))
        return a.state;
  }
  return -1;
}

// Why renaming the symbol to newName would merge it with another name
// (two actions made one, an action call that fires an event, one state's
// transitions on two events made one); "" when it would not.
std::string MergeTrouble(const DocumentIndex& index, const Symbol& symbol,
                         std::string_view newName) {
  const std::string quoted = "'" + std::string(newName) + "'";
  const auto used = [&](SymbolKind kind) {
    const int other = index.FindSymbol(kind, newName);
    return other >= 0 && !index.symbols[other].tokens.empty() ? other : -1;
  };
  if (symbol.kind == SymbolKind::kAction) {
    if (used(SymbolKind::kAction) >= 0)
      return "there is an action " + quoted +
             " already: the two actions would become one";
    if (used(SymbolKind::kEvent) >= 0)
      return "there is an event " + quoted +
             ": the action's calls would name the event's function";
  }
  if (symbol.kind == SymbolKind::kEvent) {
    const int other = used(SymbolKind::kEvent);
    const int event = index.FindSymbol(SymbolKind::kEvent, symbol.name);
    const int state = other >= 0 ? SharedHandler(index, event, other) : -1;
    if (state >= 0)
      return "the state '" + index.symbols[index.states[state].symbol].name +
             "' handles or inherits the event " + quoted +
             " already: its two transitions would be one event's";
  }
  return "";
}

// Why the symbol cannot take newName in this description; "" when it can.
std::string ClashTrouble(const DocumentIndex& index, const Symbol& symbol,
                         std::string_view newName) {
  const std::string quoted = "'" + std::string(newName) + "'";
  if (symbol.kind == SymbolKind::kState) {
    const int other = index.FindSymbol(SymbolKind::kState, newName);
    if (other >= 0 && !index.symbols[other].tokens.empty())
      return "there is a state " + quoted + " already";
  }
  if (symbol.kind == SymbolKind::kEvent) {
    for (std::string_view member : {kSetStateMember, kGetStateMember,
                                    kStatePointerMember, kStateNameMember})
      if (newName == member)
        return "the machine class has a member " + quoted +
               " of its own: the event's function would clash with it";
    if (newName == index.machineName)
      return "the event's function would be the machine class's constructor";
  }
  return "";
}

// The text with every token of the symbol replaced by newName.
std::string Renamed(const DocumentIndex& index, const Symbol& symbol,
                    std::string_view newName) {
  std::string text;
  size_t at = 0;
  for (int token : symbol.tokens) {
    const size_t begin = index.OriginalOffset(index.tokens[token].begin);
    text.append(index.text, at, begin - at);
    text.append(newName);
    at = begin + (index.tokens[token].end - index.tokens[token].begin);
  }
  text.append(index.text, at, std::string::npos);
  return text;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The first error of the renamed text that the text did not have, as the
// checker words it; "" when there is none. An error is the same one when it
// stands on the same line and reads the same with the old name put back.
std::string NewError(const DocumentIndex& index, const Symbol& symbol,
                     std::string_view newName) {
  std::multiset<std::pair<int, std::string>> before;
  for (const Finding& f : CheckDescription(index.text))
    if (f.severity == Severity::kError) before.insert({f.pos.line, f.text});
  for (const Finding& f : CheckDescription(Renamed(index, symbol, newName))) {
    if (f.severity != Severity::kError) continue;
    auto same = before.find({f.pos.line, f.text});
    if (same == before.end()) {
      std::string back = f.text;
      ReplaceAll(back, newName, symbol.name);
      same = before.find({f.pos.line, back});
    }
    if (same != before.end()) {
      before.erase(same);
      continue;
    }
    return "line " + std::to_string(f.pos.line) + ": " + f.text;
  }
  return "";
}

}  // namespace

bool PrepareRename(const DocumentIndex& index, TextPoint at, TextSpan& span,
                   std::string& refusal) {
  refusal.clear();
  int token = -1;
  const int symbol = index.SymbolAt(at, &token);
  if (token < 0) return false;
  if (symbol < 0) {
    const TokenRole role = index.tokens[token].role;
    if (role == TokenRole::kKeyword || role == TokenRole::kVersion)
      refusal = "a keyword cannot be renamed";
    else if (role != TokenRole::kNone)
      refusal = "only states, events and actions can be renamed";
    return false;
  }
  if (index.stateListClose < 0 || index.unread < index.stateListClose) {
    refusal = "fsmgen does not read this description to its end (" +
              index.refusal + "): a rename would miss what follows";
    return false;
  }
  span = index.SpanOf(token);
  return true;
}

bool Rename(const DocumentIndex& index, TextPoint at, std::string_view newName,
            std::vector<TextEdit>& edits, std::string& refusal) {
  edits.clear();
  TextSpan span;
  if (!PrepareRename(index, at, span, refusal)) {
    if (refusal.empty()) refusal = "there is no name to rename here";
    return false;
  }
  const Symbol& symbol = index.symbols[index.SymbolAt(at)];
  if (newName == symbol.name) return true;
  refusal = NameTrouble(newName);
  if (refusal.empty()) refusal = ClashTrouble(index, symbol, newName);
  if (refusal.empty()) refusal = MergeTrouble(index, symbol, newName);
  if (refusal.empty()) {
    const std::string error = NewError(index, symbol, newName);
    if (!error.empty())
      refusal = std::string("renaming the ") + KindName(symbol.kind) + " '" +
                symbol.name + "' to '" + std::string(newName) +
                "' would make fsmgen refuse or the code fail: " + error;
  }
  if (!refusal.empty()) return false;
  for (int token : symbol.tokens)
    edits.push_back({index.SpanOf(token), std::string(newName)});
  return true;
}
