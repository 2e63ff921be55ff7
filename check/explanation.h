// What the checker makes of one refusal of fsmgen's: the finding in the
// user's terms, and how to mend the text so that a further run of the
// reader can find the errors behind it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/run.h"
#include "check/finding.h"
#include "check/repaired_text.h"

struct Explanation {
  Finding finding;
  // An error that follows only from an earlier one: not reported.
  bool cascade = false;
  // Whether the text was mended; when not, no later error can be told.
  bool repaired = false;
  // Names that a mend put aside or made up: what a later refusal says of
  // them follows from this one.
  std::set<std::string> putAside;
  // The names a mend made up, each with the text it stands in for: a
  // later message tells the text, never the made-up name.
  std::map<std::string, std::string> madeUp;
  // Names whose warnings follow from this finding: the state a mistyped
  // target meant, which no transition enters while the typo stands.
  std::set<std::string> quietNames;
  // An Initial item was blanked out: the machine's missing initial state
  // follows from this finding.
  bool initialDropped = false;
  // A mend that guessed (a token blanked out): a syntax error before this
  // offset of the mended text may follow from it.
  size_t quietBefore = 0;
  // The finding tells the refusal in words of its own, so a note gives
  // fsmgen's message beside it.
  bool noteFsmgen = false;
};

// The note that gives fsmgen's own message at the finding's place: the
// message fsmgen prints for the text when printed is set (its first
// refusal), else the one it would print once the errors before it are
// fixed.
inline FindingNote FsmgenNote(SourcePos at, const Refusal& refusal,
                              bool printed) {
  return {at, (printed ? "fsmgen reports: "
                       : "fsmgen would report this once the earlier error is "
                         "fixed: ") +
                  refusal.message};
}

inline std::string QuotedText(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// A refusal of fsmgen's model (a name declared or used as it must not
// be), explained from the model the refused run left and the text; text is
// mended by this. lastRead is the offset of the last token that run read;
// a refusal about a name put aside by an earlier mend is a cascade.
Explanation ExplainModelRefusal(const Refusal& refusal, RepairedText& text,
                                size_t lastRead,
                                const std::set<std::string>& putAside);

// Where the grammar alone stops in text: the offset of the token out of
// place, the size of the text when that is its end, one more when the
// grammar takes the whole text.
size_t SyntaxErrorOffset(const std::string& text);

// A brace missing or one too many that the text's indentation shows, told
// at its cause and mended (a '{' or '}' put where it belongs, an extra
// '}' blanked out), when the refusal follows from it: a syntax error, or a
// refusal of the model at a '}' that closed the state list early (the run
// read up to lastRead). False, with text and explanation untouched, when
// the evidence is unclear; the '{' open at a syntax error so left to the
// grammar's words is added to leftOpen. One told before offset quietBefore,
// or a missing '}' of a '{' in leftOpen, is a cascade.
bool ExplainBraces(const Refusal& refusal, RepairedText& text, size_t lastRead,
                   size_t quietBefore, std::set<std::pair<int, int>>& leftOpen,
                   Explanation& explanation);

// A syntax error of fsmgen's grammar in text, explained from the grammar's
// own run over it; text is mended by this. One that stands before offset
// quietBefore is a cascade.
Explanation ExplainSyntaxError(const Refusal& refusal, RepairedText& text,
                               size_t quietBefore);
