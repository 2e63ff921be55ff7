// Findings as compilers print their diagnostics, one line each:
// "file:line:column: error: text", then its notes, then its fix-its in
// the compilers' parseable form.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"

// Prints the findings of file on out, warnings as errors when werror is
// set; returns the number of errors printed.
int PrintFindings(FILE* out, std::string_view file,
                  const std::vector<Finding>& findings, bool werror);

// Bytes of the description as a finding quotes them: printable ASCII and
// the printable characters of valid UTF-8 as they are, every other byte
// (and the backslash and the quote) as \xHH, so that a finding stays one
// printable line; cut with "..." after 32 bytes.
std::string ShownBytes(std::string_view bytes);
