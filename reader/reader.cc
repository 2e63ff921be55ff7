#include "reader/reader.h"

#include "base/run.h"
#include "model/model.h"
#include "reader/scanner.h"

namespace {
void (*OnComplete)() = nullptr;
}

// The description is complete: every program refuses the same targets at
// this moment, before anything is written.
void CompleteDescription() {
  CheckTargets();
  if (OnComplete != nullptr) OnComplete();
}

// The version line without its line end; a NUL inside the line has already
// cut the text short.
void SetVersionText(const Name* line) {
  const std::string_view text = NameText(line);
  Model.VersionText = text.substr(0, text.find('\n'));
}

int RunDescription(FILE* in, void (*complete)()) {
  ResetModel();
  ResetScanner(in);
  OnComplete = complete;
  LineNumber = 1;
  return RunProtected([] { EndRun(ParseDescription()); });
}
