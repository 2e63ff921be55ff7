// Lays out a DOT graph with Graphviz's dot program.
#pragma once

#include <string>

// Runs "dot -Tsvg" (found on PATH) on the graph and returns the <svg>
// element of its output, without the XML prolog. When dot cannot be run or
// fails, reports it on standard error, naming the package that provides it,
// and ends the run with status 1.
std::string LayOutAsSvg(const std::string& dot);
