// The simulator page: one self-contained HTML file that shows the machine's
// diagram and runs the machine as its generated code would.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/finding.h"

// The page for the model of the last accepted description, with the
// checker's findings at its top. Lays out the whole diagram with Graphviz
// when it has at most kMaxRankedEdges edges; when it has more, or Graphviz
// fails or runs too long (which it says in one line on standard error), the
// page draws the current state's neighbourhood itself. Ends the run with
// status 1 only when this process cannot run Graphviz at all (see
// LayOutAsSvg).
std::string SimulatorPage(const std::vector<Finding>& findings);

// The page for the model of the last accepted description around diagram:
// the diagram's <svg> element as laid out, or a note in its place.
std::string PageAroundDiagram(const std::string& diagram,
                              const std::vector<Finding>& findings);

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
