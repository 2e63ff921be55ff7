// The coverage of traces in the forms fsmgen-cov --format names: the
// terminal's table, Markdown, one JSON document, and an lcov tracefile
// over the description's lines.
#pragma once

#include <string>
#include <string_view>

#include "cov/coverage_count.h"

// Per plain state: the transitions taken of those it takes, the times it
// was entered, the transitions never taken by name; then the total and
// the ignored events that were fired.
std::string CoverageTable(const CoverageCount& count);
std::string CoverageMarkdown(const CoverageCount& count);
// {"machine", "digest", "events", "taken", "takeable", "percent", "states":
// [{"name", "entered", "transitions": [{"event", "owner", "target",
// "line", "count"}], "ignored": [{"event", "count"}]}]}
std::string CoverageJson(const CoverageCount& count, std::string_view digest);
// An lcov tracefile of the description at path: a line's count is the sum
// over the plain states that take its transition (DA), with a branch
// record for each of those states (BRDA, block 0, branch the state's place
// in the description).
std::string CoverageLcov(const CoverageCount& count, std::string_view path);
// "71.4 %".
std::string PercentText(const CoverageTotal& total);

// The transitions never taken, "<state>: <event> (of <owner>) -> <target>",
// one a line.
std::string MissingTransitions(const CoverageCount& count);
