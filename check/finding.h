// One finding of the checker: a place in the description, how grave it is
// and what is wrong, with notes at the other places involved.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "base/source_pos.h"

enum class Severity { kError, kWarning };

struct FindingNote {
  SourcePos pos;
  std::string text;
};

struct Finding {
  SourcePos pos;
  Severity severity;
  std::string text;
  std::vector<FindingNote> notes;
};

// Whether a comes before b in the text.
inline bool Before(SourcePos a, SourcePos b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Puts findings in the order of the text; findings at one place keep
// their order.
inline void SortInTextOrder(std::vector<Finding>& findings) {
  std::stable_sort(
      findings.begin(), findings.end(),
      [](const Finding& a, const Finding& b) { return Before(a.pos, b.pos); });
}
