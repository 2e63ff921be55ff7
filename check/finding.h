// One finding of the checker: a place in the description, how grave it is
// and what is wrong, with notes at the other places involved.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "base/source_pos.h"
#include "check/finding_kinds.h"

// A remark tells what is legitimate but worth a look (a state the machine
// never leaves); it is shown only when asked for and is never an error.
enum class Severity { kError, kWarning, kRemark };

struct FindingNote {
  SourcePos pos;
  std::string text;
  // The bytes of the whole token at pos, as a finding's.
  int length = 0;
};

// A change of the description that mends a finding: the length bytes at
// pos, on its line, replaced by text (an insertion when length is 0).
struct FixIt {
  SourcePos pos;
  int length = 0;
  std::string text;
};

struct Finding {
  SourcePos pos;
  Severity severity;
  std::string text;
  std::vector<FindingNote> notes;
  std::vector<FixIt> fixIts = {};
  FindingKind kind = FindingKind::kRefused;
  // The bytes of the whole token at pos, on its line: the finding's byte
  // range is [pos, pos + length). 0 at the end of the text.
  int length = 0;
  // The names it is about, where an editor's fix acts on them: the state
  // no transition enters, the states of a set never reached.
  std::vector<std::string> names = {};
};

// Whether the finding counts as an error, warnings being errors under
// --werror.
inline bool IsError(const Finding& finding, bool werror) {
  return finding.severity == Severity::kError ||
         (werror && finding.severity == Severity::kWarning);
}

// The word the reports give the finding's severity: "error", "warning"
// or "remark".
inline const char* SeverityWord(const Finding& finding, bool werror) {
  if (IsError(finding, werror)) return "error";
  return finding.severity == Severity::kRemark ? "remark" : "warning";
}

// Drops the remarks from findings, keeping the order of the others.
inline void DropRemarks(std::vector<Finding>& findings) {
  findings.erase(std::remove_if(findings.begin(), findings.end(),
                                [](const Finding& finding) {
                                  return finding.severity == Severity::kRemark;
                                }),
                 findings.end());
}

// How many of the findings count as errors.
inline int ErrorCount(const std::vector<Finding>& findings, bool werror) {
  int errors = 0;
  for (const Finding& finding : findings)
    errors += IsError(finding, werror) ? 1 : 0;
  return errors;
}

// Whether a comes before b in the text.
inline bool Before(SourcePos a, SourcePos b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Puts findings in the order of the text; findings at one place keep
// their order. The order is worked out on numbers and each finding then
// moved once into its place, so that no second array of findings is made
// (a stable sort of the findings themselves takes one).
inline void SortInTextOrder(std::vector<Finding>& findings) {
  std::vector<size_t> from(findings.size());  // where the i-th comes from
  for (size_t i = 0; i < from.size(); ++i) from[i] = i;
  std::sort(from.begin(), from.end(), [&findings](size_t a, size_t b) {
    const SourcePos at = findings[a].pos, bt = findings[b].pos;
    return Before(at, bt) || (!Before(bt, at) && a < b);
  });
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i] == i) continue;
    Finding moving = std::move(findings[i]);
    size_t j = i;
    for (size_t k = from[j]; k != i; k = from[j]) {
      findings[j] = std::move(findings[k]);
      from[j] = j;
      j = k;
    }
    findings[j] = std::move(moving);
    from[j] = j;
  }
}
