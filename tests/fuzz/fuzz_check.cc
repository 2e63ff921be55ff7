// libFuzzer target over the checker: the bytes of one input are a
// description, read and checked exactly as fsmgen-check does it. After each
// input the target checks what must hold for any input, and aborts (a
// finding) when it does not.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "check/description_check.h"

namespace {

[[noreturn]] void Violated(const char* what, const Finding& finding) {
  dprintf(2, "fuzz_check: %s (%d:%d: %s)\n", what, finding.pos.line,
          finding.pos.column, finding.text.c_str());
  std::abort();
}

}  // namespace

// Every finding lies in the text (line and column from 1), the findings
// come in text order, and each has a text: one verdict per run, printed in
// the form the program prints.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<Finding> findings = CheckDescription(text);
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& finding = findings[i];
    if (finding.pos.line < 1 || finding.pos.column < 1)
      Violated("finding outside the text", finding);
    if (finding.text.empty()) Violated("finding without a text", finding);
    if (i > 0 && Before(finding.pos, findings[i - 1].pos))
      Violated("findings out of text order", finding);
  }
  return 0;
}
