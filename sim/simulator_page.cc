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

using Filling = std::pair<std::string_view, std::string_view>;

// The template with each "@KEY@" replaced by its filling. Only the template
// is scanned, so a filling that happens to hold a marker stays as it is.
std::string Fill(std::string_view page,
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

}  // namespace

std::string SimulatorPage() {
  // The script finds each transition in the picture by its class.
  DrawOptions options;
  options.transitionClasses = true;
  return PageAroundDiagram(LayOutAsSvg(DotGraph(options)));
}

std::string PageAroundDiagram(const std::string& svg) {
  const std::string title = EscapeHtml(Model.FsmName);
  const std::string model = SimulatorModelJson();
  return Fill(kSimPageHtml, {{"TITLE", title},
                             {"STYLE", kSimPageCss},
                             {"DIAGRAM", svg},
                             {"MODEL", model},
                             {"SCRIPT", kSimPageJs}});
}
