// The checks of a complete model against the code fsmgen writes for it.
#pragma once

#include <vector>

#include "check/finding.h"

// Appends to findings everything in the model (read and accepted by the
// reader) that makes the generated code fail to compile with g++ or clang++
// in C++98 or C++20, or that compiles into code that misbehaves. Linear in
// the size of the model. Its remarks (Severity::kRemark) tell what is
// legitimate but worth a look; the reports show them only when asked.
void CheckModel(std::vector<Finding>& findings);

// The findings of the complete model alone, in text order, the remarks
// only when asked for: what fsmgen-dot and fsmgen-sim show beside their
// drawings.
std::vector<Finding> ModelFindings(bool remarks = false);
