#include "reader/reader.h"

#include "base/run.h"
#include "model/model.h"
#include "reader/scan_ahead.h"
#include "reader/scanner.h"
#include "reader/syntax.h"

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

namespace {

// Puts the settings of one run in place, and the defaults back after it.
class SettingsInPlace {
 public:
  explicit SettingsInPlace(const RunSettings& settings) {
    MessageOut = settings.messages;
    ErrorOut = settings.errors;
    KeepSourcePositions = settings.keepPlaces;
    StrayRecorder = settings.strayRecorder;
    BlockCommentRecorder = settings.blockCommentRecorder;
    OnComplete = settings.complete;
  }
  ~SettingsInPlace() {
    const RunSettings defaults;
    MessageOut = defaults.messages;
    ErrorOut = defaults.errors;
    KeepSourcePositions = defaults.keepPlaces;
    StrayRecorder = defaults.strayRecorder;
    BlockCommentRecorder = defaults.blockCommentRecorder;
    OnComplete = defaults.complete;
  }
};

}  // namespace

int RunSyntax(FILE* in, const RunSettings& settings, bool parse,
              void (*tokenRead)(int token), Refusal* refused,
              std::vector<int>* expected) {
  const SettingsInPlace inPlace(settings);
  LineNumber = 1;
  return RunProtected(
      [in, parse, tokenRead, expected] {
        ResetScanner(in);
        if (parse) EndRun(ParseSyntax(tokenRead, expected));
        int token;
        do tokenRead(token = NextToken());
        while (token != 0);
      },
      refused);
}

int RunDescription(FILE* in, const RunSettings& settings, Refusal* refused) {
  const SettingsInPlace inPlace(settings);
  LineNumber = 1;
  // Resetting the model asks for memory again: a refusal ends the run as
  // one during the parse does.
  return RunProtected(
      [in, &settings] {
        ResetModel();
        ResetScanner(in);
        ResetScanAhead(settings.scanAhead);
        EndRun(ParseDescription());
      },
      refused);
}
