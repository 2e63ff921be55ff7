// What fsmgen-check tells of one run, in the form that --format names:
// "gnu", the compilers' lines, printed as each file is checked; "json", one
// document of every file's findings; "sarif", the SARIF 2.1.0 log of the
// run. The last two are written whole once the run is over.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"

enum class ReportFormat { kGnu, kJson, kSarif };

class RunReport {
 public:
  virtual ~RunReport() = default;

  // Whether Checked needs the text of a file with findings, exactly as it
  // was read (carriage returns and all), to place them.
  virtual bool NeedsText() const { return false; }

  // The findings of the file shown as file, in text order; text is its
  // content when NeedsText and findings are not empty, else empty.
  virtual void Checked(std::string_view file,
                       const std::vector<Finding>& findings,
                       std::string_view text) = 0;

  // A file that could not be checked, and why (the system's text for the
  // error, or "out of dynamic memory"); standard error has said so already.
  virtual void NotChecked(std::string_view file, const std::string& why) = 0;

  // Ends the report of a run whose exit status is status. Returns the
  // status to exit with: status, or 2 when writing the report failed
  // ("fsmgen-check: standard output: <error text>" on standard error).
  virtual int Finish(int status) = 0;
};

// The report in format, warnings counted as errors when werror is set.
std::unique_ptr<RunReport> MakeRunReport(ReportFormat format, bool werror);
