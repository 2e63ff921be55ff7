// What the fuzz targets over one description share: the report of a
// finding on the standard error the target started with, and the input
// read as a description the way the programs read it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reader/tool_reading.h"

// The standard error of the target's start, kept by LLVMFuzzerInitialize
// (FUZZ_KEEPS_ITS_REPORT), since a run may close or redirect its own.
inline int& FuzzReportFd() {
  static int fd = -1;
  return fd;
}

// Reports what did not hold, for the target, with up to 2000 bytes of the
// text it was seen in, and aborts: a finding.
[[noreturn]] inline void ReportViolation(const char* target, const char* what,
                                         std::string_view text) {
  dprintf(FuzzReportFd(), "%s: %s\n%.*s\n", target, what,
          static_cast<int>(text.size() < 2000 ? text.size() : 2000),
          text.data());
  std::abort();
}

// Reads the input's bytes as a description, printing nothing and keeping
// the places for the checker's findings; returns the reader's status.
inline int ReadFuzzInput(const uint8_t* data, size_t size) {
  return ReadDescriptionText(
      std::string_view(reinterpret_cast<const char*>(data), size), true);
}

// The target's LLVMFuzzerInitialize, which keeps its standard error.
#define FUZZ_KEEPS_ITS_REPORT                          \
  extern "C" int LLVMFuzzerInitialize(int*, char***) { \
    FuzzReportFd() = dup(2);                           \
    return 0;                                          \
  }
