#include "reader/reader.h"

#include "model/model.h"
#include "model/run.h"
#include "reader/scanner.h"

namespace {
void (*OnComplete)() = nullptr;
}

void CompleteDescription() { OnComplete(); }

// The version line without its line end; a NUL inside the line has already
// cut the text short.
void SetVersionText(const Name* line) {
  const std::string& text = line->text;
  Model.VersionText = text.substr(0, text.find('\n'));
}

int RunDescription(FILE* in, void (*complete)()) {
  ResetModel();
  ResetScanner(in);
  OnComplete = complete;
  LineNumber = 1;
  try {
    EndRun(ParseDescription());
  } catch (const RunEnded& end) {
    return end.status;
  }
}
