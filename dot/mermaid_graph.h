// Draws the model as a Mermaid state diagram (stateDiagram-v2), the form
// that Markdown renderers draw: a composite state per superstate, a start
// arrow to the initial state, and an edge per record and target with a line
// per transition, under the same rules as the DOT drawing.
#pragma once

#include "dot/drawing.h"

class GraphText;

// Appends to out, as it is made, the Mermaid text of the model of the last
// accepted description. A name that Mermaid cannot take as a state's
// identifier (a keyword, a full stop) is shown through an alias, so any
// accepted name gives a valid diagram.
void WriteMermaidGraph(const DrawOptions& options, GraphText& out);
