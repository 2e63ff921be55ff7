#include "reader/scan_ahead.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "base/run.h"
#include "model/model.h"
#include "reader/grammar.hh"
#include "reader/scanner.h"

namespace {

static_assert((kScanAhead & (kScanAhead - 1)) == 0, "a power of two");
// Where in the queue a name's record is asked for: far enough behind its
// slot for the slot to have arrived, far enough ahead of the parser for the
// record to arrive in time.
constexpr unsigned kRecordAt = kScanAhead / 2;
// The code of a fatal condition met while scanning ahead.
constexpr int kFatalToken = -2;

// A token scanned ahead, with the scanner's state right after it.
struct Scanned {
  int code;  // a token, kStrayToken or kFatalToken
  int line;  // LineNumber after it
  int tokenLine;
  int tokenColumn;
  uint32_t hash;    // of a NAME's or VERSION's text
  uint32_t length;  // of that text
  bool versionHeldNul;
  char text[sizeof TokenValue];  // the text and its NUL; a stray character
};

bool HasText(int code) { return code == NAME || code == VERSION; }

struct Queue {
  bool ahead = false;    // the run may scan ahead
  bool decided = false;  // and whether it does is known: the input is set up
  bool ended = false;    // the end of input or a fatal condition is queued
  int scanLine = 1;      // LineNumber where the scan stands
  uint32_t head = 0;     // the next token for the parser
  uint32_t tail = 0;     // where the next token scanned goes
  uint32_t takenHash = 0;
  Refusal fatal;  // the fatal condition queued, not printed yet
  Scanned ring[kScanAhead];
};

Queue Q;

Scanned& At(uint32_t position) { return Q.ring[position % kScanAhead]; }

void Keep(Scanned& s, int code) {
  s.code = code;
  s.line = LineNumber;
  s.tokenLine = TokenLine;
  s.tokenColumn = TokenColumn;
  if (HasText(code)) {
    std::memcpy(s.text, TokenValue, TokenLength + 1);
    s.length = uint32_t(TokenLength);
    s.versionHeldNul = VersionLineHeldNul;
    s.hash = NameHash({s.text, TokenLength});
    PrefetchNameSlot(s.hash);
  } else if (code == kStrayToken) {
    s.text[0] = StrayCharacter;
  } else if (code == 0 || code == kFatalToken) {
    Q.ended = true;
  }
}

// The scanner's state that a scan ahead holds back: stray characters are
// returned, not written, and a fatal condition is not printed.
class HoldingBack {
 public:
  HoldingBack() : errors_(ErrorOut) {
    ErrorOut = nullptr;
    HoldStrays = true;
    LineNumber = Q.scanLine;
  }
  ~HoldingBack() {
    Q.scanLine = LineNumber;
    ErrorOut = errors_;
    HoldStrays = false;
  }

 private:
  FILE* errors_;
};

// Scans until the queue is full or holds the end of the input.
void Fill() {
  if (Q.ended || Q.tail - Q.head == kScanAhead) return;
  const HoldingBack holding;
  try {
    while (!Q.ended && Q.tail - Q.head < kScanAhead) {
      const int code = NextToken();
      Keep(At(Q.tail++), code);
    }
  } catch (RunEnded& end) {
    Q.fatal = std::move(end.refusal);
    Keep(At(Q.tail++), kFatalToken);
  } catch (const std::bad_alloc&) {
    // Memory that ran out while the scanner made its message: raised again
    // when the parser gets there, for the run to end as it ends it.
    Q.fatal = Refusal{};
    Q.fatal.kind = Refusal::kOutOfMemory;
    Keep(At(Q.tail++), kFatalToken);
  }
}

// Puts back the scanner's state after s, as NextToken left it.
void Restore(const Scanned& s) {
  LineNumber = s.line;
  TokenLine = s.tokenLine;
  TokenColumn = s.tokenColumn;
  if (!HasText(s.code)) return;
  std::memcpy(TokenValue, s.text, s.length + 1);
  TokenLength = s.length;
  if (s.code == VERSION) VersionLineHeldNul = s.versionHeldNul;
  Q.takenHash = s.hash;
}

int TakeAhead() {
  for (;;) {
    Fill();
    if (Q.tail - Q.head > kRecordAt) {
      const Scanned& halfway = At(Q.head + kRecordAt);
      if (HasText(halfway.code))
        PrefetchNameRecord(halfway.hash, halfway.length);
    }
    const Scanned& s = At(Q.head++);
    Restore(s);
    if (s.code == kStrayToken) {
      WriteStray(s.text[0]);
      continue;
    }
    if (s.code == kFatalToken) {
      if (Q.fatal.kind == Refusal::kOutOfMemory) throw std::bad_alloc();
      Refuse(std::move(Q.fatal));
    }
    return s.code;
  }
}

}  // namespace

void ResetScanAhead(bool ahead) {
  Q.ahead = ahead;
  Q.decided = Q.ended = false;
  Q.head = Q.tail = 0;
  Q.fatal = Refusal{};
}

int TakeToken() {
  if (!Q.decided) {
    Q.ahead = Q.ahead && !ReadsLines();
    Q.scanLine = LineNumber;
    Q.decided = true;
  }
  return Q.ahead ? TakeAhead() : NextToken();
}

Name* TakenName() {
  const std::string_view text(TokenValue, TokenLength);
  return Q.ahead ? InternName(text, Q.takenHash) : InternName(text);
}
