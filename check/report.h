// Findings as compilers print their diagnostics, one line each:
// "file:line:column: error: text", then its notes.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include "check/finding.h"

// Prints the findings of file on out, warnings as errors when werror is
// set; returns the number of errors printed.
int PrintFindings(FILE* out, std::string_view file,
                  const std::vector<Finding>& findings, bool werror);
