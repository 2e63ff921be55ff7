#include "reader/reader.h"

#include "base/run.h"
#include "model/model.h"
#include "reader/scanner.h"

namespace {
void (*OnComplete)() = nullptr;
}

// The description is complete: every program refuses the same targets at
// this moment, before anything is written.
void CompleteDescription(SourcePos stateList) {
  Model.StateListPos = stateList;
  CheckTargets();
  if (OnComplete != nullptr) OnComplete();
}

// The version line without its line end; a NUL inside the line has already
// cut the text short, which the checker reports.
void SetVersionText(const Name* line, SourcePos at) {
  const std::string_view text = NameText(line);
  Model.VersionText = text.substr(0, text.find('\n'));
  Model.VersionPos = at;
  Model.VersionCutAtNul = VersionLineHeldNul;
}

void SetFsmName(const Name* name, SourcePos at) {
  Model.FsmName = NameText(name);
  Model.FsmNamePos = at;
}

void SetContextName(const Name* name, SourcePos at) {
  Model.ContextName = NameText(name);
  Model.ContextNamePos = at;
}

int RunDescription(FILE* in, void (*complete)()) {
  OnComplete = complete;
  LineNumber = 1;
  // Resetting the model asks for memory again: a refusal ends the run as
  // one during the parse does.
  return RunProtected([in] {
    ResetModel();
    ResetScanner(in);
    EndRun(ParseDescription());
  });
}
