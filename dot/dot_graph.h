// Draws the model as a Graphviz digraph: one node per plain state, one
// cluster per superstate holding what is declared inside it, a start point
// with an arrow to the initial state, and one edge per record and target,
// labelled with a line per transition.
#pragma once

#include <string>

#include "dot/drawing.h"

class GraphText;

// The DOT text of the model of the last accepted description. Every name
// is quoted and escaped, so any accepted name gives valid DOT.
std::string DotGraph(const DrawOptions& options);

// The same text, appended to dot as it is made.
void WriteDotGraph(const DrawOptions& options, GraphText& dot);
