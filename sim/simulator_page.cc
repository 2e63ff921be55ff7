/*
 * Builds the simulator page's HTML by deciding what stands where the diagram goes, then filling
 * the template's @KEY@ markers with the escaped title, the model, the findings and trace JSON, and
 * the compiled-in style and scripts. SimulatorPage counts the drawn edges first. Above
 * kMaxRankedEdges, or when the Graphviz layout reports a failure, a note replaces the SVG;
 * otherwise the laid-out SVG is used. Each JSON filling goes through ScriptJson, because
 * FillTemplate inserts fillings exactly as they are, inside script elements.
 */
#include "sim/simulator_page.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/escape_html.h"
#include "base/run.h"
#include "dot/dot_graph.h"
#include "dot/drawing.h"
#include "model/model.h"
#include "sim/graphviz_layout.h"
#include "sim/model_json.h"
#include "sim/page_assets.h"
#include "sim/page_escape.h"
#include "traces/description_digest.h"

namespace {

PageJson Note(SourcePos pos, const std::string& text) {
  return {{"line", pos.line}, {"column", pos.column}, {"text", JsonText(text)}};
}

PageJson FindingValue(const Finding& f) {
  PageJson notes = PageJson::array();
  for (const FindingNote& n : f.notes) notes.push_back(Note(n.pos, n.text));
  // Any severity other than kError is written as "warning".
  return {{"line", f.pos.line},
          {"column", f.pos.column},
          {"severity", f.severity == Severity::kError ? "error" : "warning"},
          {"text", JsonText(f.text)},
          {"notes", std::move(notes)}};
}

}  // namespace

std::string FindingsJson(const std::vector<Finding>& findings) {
  PageJson list = PageJson::array();
  for (const Finding& f : findings) list.push_back(FindingValue(f));
  return ScriptJson(list);
}

// Works from each '@' to the next one. For example, in "mail me@home, @TITLE@" the first pair
// brackets "home, ", which is no key, so the scan moves on and "TITLE" is found by the '@' pair
// after it.
std::string FillTemplate(std::string_view page,
                         std::initializer_list<Filling> fillings) {
  std::string out;
  size_t at = 0;
  for (;;) {
    const size_t open = page.find('@', at);
    if (open == std::string_view::npos) break;
    const size_t close = page.find('@', open + 1);
    // With no closing '@', the loop stops and the rest of the template is appended unchanged after
    // it.
    if (close == std::string_view::npos) break;
    const std::string_view key = page.substr(open + 1, close - open - 1);
    const Filling* match = nullptr;
    // The loop does not stop at the first match, so when a key appears twice, the last filling for
    // it wins.
    for (const Filling& f : fillings)
      if (f.first == key) match = &f;
    if (match == nullptr) {  // a lone '@' of the template's own text
      out += page.substr(at, close - at);
      // Resuming at close rather than close + 1 lets that unmatched '@' open the next marker.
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

namespace {

// In place of the diagram: why the page draws a neighbourhood at a time.
std::string LayoutNote(const std::string& why) {
  // The reason can hold Graphviz's failure text, so it is HTML-escaped before it goes into the
  // paragraph.
  return "<p id=\"layout-note\">" + EscapeHtml(why) +
         " The diagram shows the current state's neighbourhood; the "
         "overview lists every state.</p>\n";
}

}  // namespace

std::string TraceJson(const PageTrace& trace) {
  const PageJson json = {
      {"digest", DescriptionDigest()},
      {"name", JsonText(trace.name)},
      {"text", trace.text ? JsonText(*trace.text) : PageJson(nullptr)},
      {"follow", trace.follow}};
  return ScriptJson(json);
}

std::string SimulatorPage(const std::vector<Finding>& findings,
                          const PageTrace& trace) {
  // The script finds each state and transition in the picture by its
  // drawing id.
  DrawOptions options;
  options.drawingIds = true;
  // Uses the same options as the graph laid out below, so the count is the number of edges
  // Graphviz would be given.
  const size_t edges = DrawnEdges(options).size();
  if (edges > kMaxRankedEdges)
    return PageAroundDiagram(
        LayoutNote("The machine has " + std::to_string(edges) +
                   " edges, more than the " + std::to_string(kMaxRankedEdges) +
                   " of a whole diagram that stays legible."),
        findings, trace);
  const Layout layout = LayOutAsSvg(DotGraph(options));
  if (layout.failure.empty())
    return PageAroundDiagram(layout.svg, findings, trace);
  // A failed layout still produces a page; the reason goes to standard error and also into the
  // note shown in the diagram's place.
  std::fprintf(ErrorOut,
               "fsmgen-sim: %s; the page shows each state's neighbourhood "
               "instead\n",
               layout.failure.c_str());
  return PageAroundDiagram(
      LayoutNote("The whole diagram could not be laid out: " + layout.failure +
                 "."),
      findings, trace);
}

std::string PageAroundDiagram(const std::string& diagram,
                              const std::vector<Finding>& findings,
                              const PageTrace& trace) {
  const std::string title = EscapeHtml(Model.FsmName);
  const std::string model = SimulatorModelJson();
  const std::string found = FindingsJson(findings);
  const std::string traced = TraceJson(trace);
  // An empty coverage text becomes the JSON literal null, so the COVERAGE marker always holds a
  // valid script value.
  const std::string coverage =
      trace.coverage.empty() ? std::string("null") : trace.coverage;
  // Only a followed page talks to its server; any other loads nothing.
  const char* connect = trace.follow ? " connect-src 'self';" : "";
  return FillTemplate(kSimPageHtml, {{"TITLE", title},
                                     {"CONNECT", connect},
                                     {"STYLE", kSimPageCss},
                                     {"DIAGRAM", diagram},
                                     {"MODEL", model},
                                     {"FINDINGS", found},
                                     {"TRACE", traced},
                                     {"MACHINE", kSimPageMachineJs},
                                     {"NEIGHBOURHOOD", kSimPageNeighbourhoodJs},
                                     {"SCRIPT", kSimPageJs},
                                     {"REPLAY", kSimPageReplayJs},
                                     {"COVERAGE", coverage},
                                     {"COVERAGE_SCRIPT", kSimPageCoverageJs}});
}
