#include "base/run.h"

int LineNumber = 1;
FILE* MessageOut = stdout;
FILE* ErrorOut = stderr;

void EndRun(int status) {
  Refusal end;
  end.status = status;
  throw RunEnded{end};
}

namespace {

void Print(const Refusal& refusal) {
  FILE* const out =
      refusal.channel == Refusal::kMessages ? MessageOut : ErrorOut;
  if (out == nullptr) return;
  std::fputs(refusal.message.c_str(), out);
  std::fputc('\n', out);
}

}  // namespace

void Refuse(Refusal refusal) {
  Print(refusal);
  throw RunEnded{std::move(refusal)};
}

Refusal OutOfMemory() {
  static const char kText[] = "out of dynamic memory";
  Refusal refusal;
  refusal.kind = Refusal::kOutOfMemory;
  refusal.status = 2;
  refusal.channel = Refusal::kErrors;
  FILE* const out = ErrorOut;
  if (out != nullptr) std::fprintf(out, "%s\n", kText);
  // Keeping the text takes memory, which may still be refused: the
  // message has been printed all the same.
  try {
    refusal.message = kText;
  } catch (const std::bad_alloc&) {
    // coverage: unreachable, no test can refuse this one small allocation
  }
  return refusal;
}
