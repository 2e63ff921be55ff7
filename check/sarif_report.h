// fsmgen-check --format=sarif: the SARIF 2.1.0 log of the run. One run of
// the tool; a result for each finding, its notes as related locations and
// its fix-its as fixes; a file that could not be read as a notification of
// the invocation. Columns count UTF-16 code units, SARIF's default, worked
// out from the text of each file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "check/run_report.h"

std::unique_ptr<RunReport> MakeSarifReport(bool werror);

// The column, in UTF-16 code units of the line as text holds it, of the
// byte column `column` of line `line` of the description, counted as the
// reader counts it (carriage returns left out). A byte that begins no
// UTF-8 sequence counts as one unit, as its replacement character would;
// a place beyond the text keeps its column.
int Utf16Column(std::string_view text, int line, int column);

// A file's name as a URI reference: unreserved characters and '/' as they
// are, every other byte percent-encoded; "file://" before an absolute path.
std::string FileUri(std::string_view name);
