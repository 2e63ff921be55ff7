/*
 * Writes products to standard output and reports a failure once, at the final flush.
 */
#include "base/write_product.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/run.h"

int WriteProduct(std::string_view text, const char* tool) {
  // Cleared so that a stale errno is not reported as this write's error.
  errno = 0;
  std::fwrite(text.data(), 1, text.size(), stdout);
  return FinishProduct(tool);
}

int FinishProduct(const char* tool) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(ErrorOut, "%s: standard output: %s\n", tool,
               std::strerror(errno != 0 ? errno : EIO));
  return 1;
}
