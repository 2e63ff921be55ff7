#include "lsp/code_actions.h"

#include <string_view>

#include "lsp/diagnostics.h"
#include "lsp/protocol_values.h"

namespace {

std::string Title(const FixIt& fix, std::string_view replaced) {
  if (fix.text.empty()) return "Remove '" + std::string(replaced) + "'";
  if (replaced.empty()) return "Insert '" + fix.text + "'";
  return "Replace '" + std::string(replaced) + "' with '" + fix.text + "'";
}

}  // namespace

Json QuickFixes(const std::string& uri, const std::vector<Finding>& findings,
                const LineIndex& lines, size_t begin, size_t end,
                Encoding encoding) {
  Json actions = Json::array();
  for (const Finding& finding : findings) {
    if (finding.fixIts.empty()) continue;
    const auto [start, stop] = PlaceOffsets(lines, finding.pos, finding.length);
    if (stop < begin || start > end) continue;
    Json edits = Json::array();
    std::string title;
    for (const FixIt& fix : finding.fixIts) {
      const auto [from, to] = PlaceOffsets(lines, fix.pos, fix.length);
      edits.push_back(EditJson(lines, from, to, fix.text, encoding));
      if (title.empty())
        title = Title(fix, lines.text().substr(from, to - from));
    }
    if (finding.fixIts.size() > 1) title += " (and more)";
    actions.push_back({{"title", title},
                       {"kind", "quickfix"},
                       {"isPreferred", true},
                       {"diagnostics", Json::array({DiagnosticJson(
                                           finding, uri, lines, encoding)})},
                       {"edit", {{"changes", {{uri, std::move(edits)}}}}}});
  }
  return actions;
}
