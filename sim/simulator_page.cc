#include "sim/simulator_page.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "dot/dot_graph.h"
#include "model/model.h"
#include "sim/graphviz_layout.h"
#include "sim/model_json.h"
#include "sim/page_assets.h"
#include "sim/page_escape.h"

namespace {

// One place of a finding or note as JSON members.
std::string PlaceJson(SourcePos pos) {
  return "\"line\":" + std::to_string(pos.line) +
         ",\"column\":" + std::to_string(pos.column);
}

}  // namespace

std::string FindingsJson(const std::vector<Finding>& findings) {
  std::string json = "[";
  for (const Finding& f : findings) {
    if (json.size() > 1) json += ',';
    json += "{" + PlaceJson(f.pos) + ",\"severity\":" +
            (f.severity == Severity::kError ? "\"error\"" : "\"warning\"") +
            ",\"text\":" + JsonString(f.text) + ",\"notes\":[";
    for (const FindingNote& n : f.notes) {
      if (&n != &f.notes.front()) json += ',';
      json += "{" + PlaceJson(n.pos) + ",\"text\":" + JsonString(n.text) + "}";
    }
    json += "]}";
  }
  return json + "]";
}

std::string FillTemplate(std::string_view page,
                         std::initializer_list<Filling> fillings) {
  std::string out;
  size_t at = 0;
  for (;;) {
    const size_t open = page.find('@', at);
    if (open == std::string_view::npos) break;
    const size_t close = page.find('@', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view key = page.substr(open + 1, close - open - 1);
    const Filling* match = nullptr;
    for (const Filling& f : fillings)
      if (f.first == key) match = &f;
    if (match == nullptr) {  // a lone '@' of the template's own text
      out += page.substr(at, close - at);
      at = close;
      continue;
    }
    out += page.substr(at, open - at);
    out += match->second;
    at = close + 1;
  }
  out += page.substr(at);
  return out;
}

std::string SimulatorPage(const std::vector<Finding>& findings) {
  // The script finds each transition in the picture by its class.
  DrawOptions options;
  options.transitionClasses = true;
  return PageAroundDiagram(LayOutAsSvg(DotGraph(options)), findings);
}

std::string PageAroundDiagram(const std::string& svg,
                              const std::vector<Finding>& findings) {
  const std::string title = EscapeHtml(Model.FsmName);
  const std::string model = SimulatorModelJson();
  const std::string found = FindingsJson(findings);
  return FillTemplate(kSimPageHtml, {{"TITLE", title},
                                     {"STYLE", kSimPageCss},
                                     {"DIAGRAM", svg},
                                     {"MODEL", model},
                                     {"FINDINGS", found},
                                     {"SCRIPT", kSimPageJs}});
}
