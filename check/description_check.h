// The checker's entry: one description read exactly as fsmgen reads it, then
// checked against the code fsmgen would write for it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"

// Reads the description in text with the reader and model of fsmgen (no
// output is written) and returns its findings in text order: the
// characters that begin no token, fsmgen's refusal if it refuses the
// description (its message as the text of an error), or else the findings
// of the complete model. Prints nothing. modelKept, when given, tells
// whether the model that fsmgen's reader built of the text, having
// accepted it, is still there (until the reader runs again): it is not
// when the checker read a mended text after it.
std::vector<Finding> CheckDescription(std::string_view text,
                                      bool* modelKept = nullptr);

// The same for the description in a regular file, read in one pass as
// fsmgen reads it; the text is read again, from the start, only when it
// holds stray characters or refusals, or when read is given and there are
// findings: read then receives it as the file holds it. The findings'
// lengths are measured only where the text was read again. False, with
// errno telling why, when a read fails.
bool CheckDescriptionFile(FILE* in, std::vector<Finding>& findings,
                          std::string* read = nullptr);
