// The scanner run ahead of the parser: each name is hashed as it is
// scanned, its slot in the model's name index asked for at once and the
// Name in that slot asked for halfway to the parser, so that the two cache
// misses of its lookup overlap with the work on the tokens before it.
// Nothing that the parser's actions or the run's streams can see moves:
// every side effect of the scanner (the line count, the token's text and
// place, the stray characters written, a fatal condition) is held with the
// token it belongs to and happens when the parser takes that token.
#pragma once

struct Name;

// How many tokens (a stray character counting as one) the scanner runs
// ahead of the parser at most.
constexpr unsigned kScanAhead = 16;

// Sets the next run up: with ahead, TakeToken scans ahead of the parser,
// except on input read one line at a time (a terminal), which is read no
// further than the parser needs, so that a line is acted on when it is
// typed. A run that reads the scanner's offsets (MatchBegin, MatchEnd) or
// its state after the run must not scan ahead: they stand at the scan.
void ResetScanAhead(bool ahead);

// The next token for the parser, as NextToken would return it at this
// call: LineNumber, TokenLine, TokenColumn, TokenValue, TokenLength and
// VersionLineHeldNul as NextToken leaves them, the stray characters before
// the token written and a fatal condition raised now.
int TakeToken();

// The interned Name of the NAME or VERSION token TakeToken returned last.
Name* TakenName();
