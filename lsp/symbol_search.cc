// The search of workspace symbols in one description: the definitions of
// its states whose names match the query as editors match it, by the
// query's characters in order.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "lsp/document_index.h"

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Whether the characters of query stand in name in order, of either case.
bool Matches(std::string_view name, std::string_view query) {
  size_t next = 0;
  for (char c : name)
    if (next < query.size() && Lower(c) == Lower(query[next])) ++next;
  return next == query.size();
}

}  // namespace

std::vector<StateItem> StatesMatching(const DocumentIndex& index,
                                      std::string_view query) {
  std::vector<StateItem> items;
  for (const StateEntry& state : index.states) {
    const std::string& name = index.symbols[state.symbol].name;
    if (!Matches(name, query)) continue;
    for (size_t d = 0; d < state.heads.size(); ++d) {
      const int first = index.DefinitionStart(state.heads[d]);
      items.push_back({name,
                       state.superstate,
                       {index.SpanOf(first).start,
                        index.SpanOf(state.definitionEnds[d]).end},
                       index.SpanOf(state.heads[d])});
    }
  }
  std::sort(items.begin(), items.end(),
            [](const StateItem& a, const StateItem& b) {
              return a.selection.start.line != b.selection.start.line
                         ? a.selection.start.line < b.selection.start.line
                         : a.selection.start.byte < b.selection.start.byte;
            });
  return items;
}
