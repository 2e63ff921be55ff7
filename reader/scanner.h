// The token scanner: turns standard input into the tokens of the description
// language.
#pragma once

#include <cstddef>
#include <cstdio>

// The text of the last NAME or VERSION token: at most 254 characters and a
// terminating NUL.
extern char TokenValue[255];

// The length of the text in TokenValue, up to its terminating NUL.
extern size_t TokenLength;
// Whether the line of the last VERSION token held a NUL, which ends the
// text in TokenValue before the line does.
extern bool VersionLineHeldNul;
// The line and column of the first character of the last token NextToken
// returned (of the end of input after it returned 0).
extern int TokenLine;
extern int TokenColumn;

// When set, receives each character that begins no token, at TokenLine and
// TokenColumn, in place of its copy on the message stream. fsmgen leaves it
// unset; the checker reports the characters as findings.
extern void (*StrayRecorder)(char c);

// When set, receives the text of each block comment the scanner skips.
// fsmgen leaves it unset; the checker looks for code a comment hides.
extern void (*BlockCommentRecorder)(const char* text, size_t length);

// Returns the code of the next token (0 at the end of input), leaving the
// text of a name or version line in TokenValue.
int NextToken();

// For a scan that runs ahead of the parser (reader/scan_ahead.h): while
// set, NextToken returns kStrayToken for a character that begins no token,
// at TokenLine and TokenColumn, leaving it in StrayCharacter instead of
// writing it; WriteStray writes it later as NextToken would have.
extern bool HoldStrays;
extern char StrayCharacter;
constexpr int kStrayToken = -1;
void WriteStray(char c);

// Whether the input is read one line at a time, as from a terminal. Sets the
// input up as the first NextToken does, when that has not happened yet.
bool ReadsLines();

// The offsets in the input, from its first character read, of the first
// character of the last match and of the character behind it: for the last
// token, once NextToken has returned it, or for the character StrayRecorder
// receives. Only the formatter asks; the scan itself never does.
size_t MatchBegin();
size_t MatchEnd();

// Refuses the input with message on the error stream and exit status 2;
// line is the line the message names, 0 for none. The messages are the
// fixed texts that fsmgen has always printed, kept word for word on
// purpose even where they name parts the scanner no longer has.
[[noreturn]] void ScannerFatal(const char* message, int line = 0);

// Sets the scanner up afresh to read from in.
void ResetScanner(FILE* in);
