// The simulator page: one self-contained HTML file that shows the machine's
// diagram and runs the machine as its generated code would.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/finding.h"

// A trace the page opens when it loads (fsmgen-sim --trace): its name as
// the page shows it and its text, which the page reads and replays.
struct PageTrace {
  std::string name;
  std::optional<std::string> text;  // none: the page opens no trace
  // Served by fsmgen-sim --follow: the page follows the trace's events
  // from its server (and may connect to it).
  bool follow = false;
  // The JSON document of fsmgen-cov --format=json, as script-safe text
  // (ScriptJson); empty for none.
  std::string coverage;
};

// The page for the model of the last accepted description, with the
// checker's findings at its top. Lays out the whole diagram with Graphviz
// when it has at most kMaxRankedEdges edges; when it has more, or Graphviz
// fails or runs too long (which it says in one line on standard error), the
// page draws the current state's neighbourhood itself. Ends the run with
// status 1 only when this process cannot run Graphviz at all (see
// LayOutAsSvg).
std::string SimulatorPage(const std::vector<Finding>& findings,
                          const PageTrace& trace = {});

// The page for the model of the last accepted description around diagram:
// the diagram's <svg> element as laid out, or a note in its place.
std::string PageAroundDiagram(const std::string& diagram,
                              const std::vector<Finding>& findings,
                              const PageTrace& trace = {});

// What the page knows of its trace: {"digest" (the description's),
// "name", "text" (null for none), "follow"}, script-safe text.
std::string TraceJson(const PageTrace& trace);

// The findings as [{"line", "column", "severity" ("error" or "warning"),
// "text", "notes": [{"line", "column", "text"}]}], script-safe text (see
// ScriptJson).
std::string FindingsJson(const std::vector<Finding>& findings);

// The page template with each "@KEY@" replaced by its filling. Only the
// template is scanned, so a filling that happens to hold a marker stays as
// it is, and an '@' that begins no key of the fillings stays too.
using Filling = std::pair<std::string_view, std::string_view>;
std::string FillTemplate(std::string_view page,
                         std::initializer_list<Filling> fillings);
