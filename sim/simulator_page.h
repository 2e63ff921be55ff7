// The simulator page: one self-contained HTML file that shows the machine's
// diagram and runs the machine as its generated code would.
#pragma once

#include <string>

// The page for the model of the last accepted description. Lays out the
// diagram with Graphviz (ending the run with status 1 when that fails).
std::string SimulatorPage();

// The page for the model of the last accepted description around svg, its
// diagram as laid out.
std::string PageAroundDiagram(const std::string& svg);
