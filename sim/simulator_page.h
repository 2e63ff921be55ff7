// The simulator page: one self-contained HTML file that shows the machine's
// diagram and runs the machine as its generated code would.
#pragma once

#include <string>
#include <vector>

#include "check/finding.h"

// The page for the model of the last accepted description, with the
// checker's findings at its top. Lays out the diagram with Graphviz (ending
// the run with status 1 when that fails).
std::string SimulatorPage(const std::vector<Finding>& findings);

// The page for the model of the last accepted description around svg, its
// diagram as laid out.
std::string PageAroundDiagram(const std::string& svg,
                              const std::vector<Finding>& findings);
