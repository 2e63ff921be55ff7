/*
 * Both functions fill a RunSettings and hand a stream to RunDescription. One reads a named file
 * with messages on standard error; the other reads an in-memory text with messages and errors
 * switched off.
 */
#include "reader/tool_reading.h"

#include <cstdio>

#include "base/input_file.h"
#include "reader/reader.h"

int ReadToolDescription(const char* path, const char* program,
                        bool keepPlaces) {
  FILE* in = OpenInput(path, program);
  // The open failure has already been reported by this point, so only the status is returned.
  if (in == nullptr) return 2;
  RunSettings settings;
  settings.messages = stderr;
  settings.keepPlaces = keepPlaces;
  const int status = RunDescription(in, settings);
  CloseInput(in);
  return status;
}

int ReadDescriptionText(std::string_view text, bool keepPlaces,
                        Refusal* refused) {
  FILE* in = OpenText(text);
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.keepPlaces = keepPlaces;
  const int status = RunDescription(in, settings, refused);
  std::fclose(in);
  return status;
}
