#include "check/run_report.h"

#include <cstdio>

#include "check/json_report.h"
#include "check/report.h"
#include "check/sarif_report.h"

namespace {

// The compilers' lines, printed as each file is checked; a file that could
// not be read shows on standard error alone.
class GnuReport : public RunReport {
 public:
  explicit GnuReport(bool werror) : werror_(werror) {}

  void Checked(std::string_view file, const std::vector<Finding>& findings,
               std::string_view) override {
    PrintFindings(stdout, file, findings, werror_);
  }
  void NotChecked(std::string_view, const std::string&) override {}
  int Finish(int status) override { return status; }

 private:
  const bool werror_;
};

}  // namespace

std::unique_ptr<RunReport> MakeRunReport(ReportFormat format, bool werror) {
  switch (format) {
    case ReportFormat::kJson:
      return MakeJsonReport(werror);
    case ReportFormat::kSarif:
      return MakeSarifReport(werror);
    case ReportFormat::kGnu:
      break;
  }
  return std::make_unique<GnuReport>(werror);
}
