// Lays out a DOT graph with Graphviz's dot program.
#pragma once

#include <string>

// What a layout gave: the <svg> element of dot's output, without the XML
// prolog, or, when dot could not give one, why not ("dot failed to lay out
// the diagram: exit status 1"), in one line.
struct Layout {
  std::string svg;
  std::string failure;  // empty when svg holds the picture
};

// dot may lay out the diagram for this long before it is stopped.
constexpr int kLayoutSeconds = 5;

// Runs "dot -Tsvg" (found on PATH) on the graph, its messages dropped, and
// stops it after kLayoutSeconds. A dot that is missing, fails, is killed,
// runs too long or writes no whole <svg> element gives a Layout with its
// failure. A failure of this process's own (no temporary file, no pipe, a
// read error, a lost child) is reported on standard error and ends the run
// with status 1.
Layout LayOutAsSvg(const std::string& dot);
