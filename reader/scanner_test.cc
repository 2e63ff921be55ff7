// The scanner's token stream for the inputs whose tokens no end-to-end run
// can show directly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "base/run.h"
#include "reader/grammar.hh"
#include "reader/scanner.h"

namespace {

struct Scan {
  std::string tokens;  // one word per token: a character, KEYWORD or NAME(x)
  std::string stray;   // what went to the message stream
  int lines;           // LineNumber at the end
  int status = 0;      // the exit status of a fatal condition, else 0
  std::string fatal;   // what the fatal condition wrote to standard error
};

std::string Describe(int token) {
  switch (token) {
    case NAME:
      return std::string("NAME(") + TokenValue + ")";
    case VERSION:
      return std::string("VERSION(") + TokenValue + ")";
    case FSMNAME:
      return "FSMNAME";
    case CONTEXT:
      return "CONTEXT";
    case HEADER:
      return "HEADER";
    case INITIAL:
      return "INITIAL";
    default:
      return std::string(1, static_cast<char>(token));
  }
}

Scan ScanAll(const std::string& input) {
  FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  if (input.empty()) in = std::fopen("/dev/null", "r");
  char* stray = nullptr;
  size_t strayLength = 0;
  FILE* previous = MessageOut;
  MessageOut = open_memstream(&stray, &strayLength);
  ResetScanner(in);
  LineNumber = 1;
  Scan scan;
  ::testing::internal::CaptureStderr();
  try {
    for (int token = NextToken(); token != 0; token = NextToken()) {
      if (token == NAME || token == VERSION) {
        EXPECT_EQ(TokenLength, std::strlen(TokenValue)) << TokenValue;
      }
      if (!scan.tokens.empty()) scan.tokens += ' ';
      scan.tokens += Describe(token);
    }
  } catch (const RunEnded& end) {
    scan.status = end.refusal.status;
  }
  scan.fatal = ::testing::internal::GetCapturedStderr();
  std::fclose(MessageOut);
  MessageOut = previous;
  std::fclose(in);
  scan.stray.assign(stray, strayLength);
  std::free(stray);
  scan.lines = LineNumber;
  return scan;
}

struct ScanCase {
  const char* input;
  const char* tokens;
  const char* stray;
  int lines;
};

class ScannerTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTable, TokensStrayCharactersAndLineCount) {
  const ScanCase& c = GetParam();
  Scan scan = ScanAll(c.input);
  EXPECT_EQ(scan.tokens, c.tokens) << "input: " << c.input;
  EXPECT_EQ(scan.stray, c.stray) << "input: " << c.input;
  EXPECT_EQ(scan.lines, c.lines) << "input: " << c.input;
  EXPECT_EQ(scan.status, 0) << "input: " << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ScannerTable,
    ::testing::Values(
        ScanCase{"", "", "", 1},
        ScanCase{"header Header HEADER", "HEADER HEADER HEADER", "", 1},
        ScanCase{"HeAder headers header.h",
                 "NAME(HeAder) NAME(headers) NAME(header.h)", "", 1},
        ScanCase{"FSMNAME fsmname FSMName FsmName Fsmname fsmName",
                 "FSMNAME FSMNAME FSMNAME FSMNAME NAME(Fsmname) NAME(fsmName)",
                 "", 1},
        ScanCase{"CONTEXT context Context INITIAL Initial initial Initialize",
                 "CONTEXT CONTEXT CONTEXT INITIAL INITIAL INITIAL "
                 "NAME(Initialize)",
                 "", 1},
        ScanCase{"Version 1.2 beta\nx", "VERSION(Version 1.2 beta\n) NAME(x)",
                 "", 2},
        ScanCase{"versionCount Idle\n", "VERSION(versionCount Idle\n)", "", 2},
        ScanCase{"a VERSION\n", "NAME(a) VERSION(VERSION\n)", "", 2},
        ScanCase{"version 2\nVErsion 3", "VERSION(version 2\n) NAME(VErsion)",
                 "3", 2},
        ScanCase{"Version 1 // c /* d */\n",
                 "VERSION(Version 1 // c /* d */\n)", "", 2},
        ScanCase{"Version", "NAME(Version)", "", 1},
        ScanCase{"Version 1.0", "NAME(Version)", "1.0", 1},
        ScanCase{"// note", "NAME(note)", "//", 1},
        ScanCase{"// note\nx", "NAME(x)", "", 2},
        ScanCase{"/* a */ b /* c */ d\n", "NAME(d)", "", 2},
        ScanCase{"/**/x /*/y", "NAME(y)", "", 1},
        ScanCase{"/*/y", "* NAME(y)", "//", 1},
        ScanCase{"/* a\nb */", "* NAME(a) NAME(b) *", "//", 2},
        ScanCase{"2nd_state", "NAME(nd_state)", "2", 1},
        ScanCase{"_x", "NAME(x)", "_", 1},
        ScanCase{"a.b_c9", "NAME(a.b_c9)", "", 1},
        ScanCase{"my-file.h", "NAME(my) NAME(file.h)", "-", 1},
        ScanCase{"(A):B", "( NAME(A) ) : NAME(B)", "", 1},
        ScanCase{"{}<>*", "{ } < > *", "", 1},
        ScanCase{"\t \f\v!\"#$%&'+,;=?@[\\]^`|~\x7f\xff", "",
                 "\f\v!\"#$%&'+,;=?@[\\]^`|~\x7f\xff", 1},
        ScanCase{"Version 1\n// c\n\n", "VERSION(Version 1\n)", "", 4},
        ScanCase{"a\r\nb\r\n", "NAME(a) NAME(b)", "", 3},
        ScanCase{"a\rb\r*\r", "NAME(ab) *", "", 1},
        ScanCase{"a\x1a b", "NAME(a)", "", 1}),
    [](const ::testing::TestParamInfo<ScanCase>& info) {
      return std::to_string(info.index);
    });

// Inputs that a string literal cannot spell: NUL bytes and texts long
// enough to reach the end of a read of 8192 characters or the match limit.
std::string Nuls(size_t n) { return std::string(n, '\0'); }
std::string Repeat(char c, size_t n) { return std::string(n, c); }

constexpr const char* kTooLarge = "token too large, exceeds YYLMAX\n";

struct BuiltCase {
  const char* what;
  std::string input;
  std::string tokens;
  std::string stray;
  int lines;
  std::string fatal;  // empty: the input is scanned to its end
};

// Names a failing row by its description rather than its bytes.
void PrintTo(const BuiltCase& c, std::ostream* out) { *out << c.what; }

class ScannerBuilt : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(ScannerBuilt, TokensStrayCharactersLinesAndFatalMessage) {
  const BuiltCase& c = GetParam();
  Scan scan = ScanAll(c.input);
  EXPECT_EQ(scan.tokens, c.tokens) << c.what;
  EXPECT_EQ(scan.stray, c.stray) << c.what;
  EXPECT_EQ(scan.lines, c.lines) << c.what;
  EXPECT_EQ(scan.fatal, c.fatal) << c.what;
  EXPECT_EQ(scan.status, c.fatal.empty() ? 0 : 2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    NulsAndReads, ScannerBuilt,
    ::testing::Values(
        BuiltCase{"a NUL ends a name of 8191 characters, too long a name",
                  Repeat('n', 8191) + Nuls(1), "", "", 1,
                  "Line 1: name too long, exceeds 254 characters\n"},
        BuiltCase{"NULs read past after a block comment are line characters",
                  "x /**/" + Nuls(8189) + "\ny", "NAME(x) NAME(y)", Nuls(8189),
                  2, ""},
        BuiltCase{"NULs after /**/ up to the newline that ends a full read",
                  "/**/" + Nuls(8187) + "\n", "", Nuls(8187), 2, ""},
        BuiltCase{"8191 characters after /* pending when a read ends",
                  " /**/" + Repeat('-', 8187) + "\n", "", "", 1, kTooLarge},
        BuiltCase{"a NUL as the last character of a read is no end of data",
                  Repeat(' ', 8191) + Nuls(1) + "ab", "NAME(ab)", Nuls(1), 1,
                  ""},
        BuiltCase{"a name across the end of a read, then a NUL",
                  Repeat(' ', 8190) + "ab" + Nuls(1) + "c", "NAME(ab) NAME(c)",
                  Nuls(1), 1, ""},
        BuiltCase{"a keyword across the end of a read",
                  Repeat(' ', 8189) + "FsmName", "FSMNAME", "", 1, ""},
        BuiltCase{"a block comment closing across the end of a read",
                  Repeat(' ', 8189) + "/* */ y\n", "NAME(y)", "", 2, ""},
        BuiltCase{"the read-ahead after a comment crosses the end of a read",
                  Repeat(' ', 8180) + "/**/" + Repeat('z', 20) + "\n",
                  "NAME(" + Repeat('z', 20) + ")", "", 2, ""},
        BuiltCase{"8190 characters of a line comment pending at a read end",
                  "  //" + Repeat('x', 8188) + "\nab", "NAME(ab)", "", 2, ""},
        BuiltCase{"a line comment of 8192 characters within one buffer",
                  "  //" + Repeat('x', 8189) + "\n", "", "", 1, kTooLarge},
        BuiltCase{"a name of 8192 characters that ends inside the buffer",
                  "  " + Repeat('a', 8192) + " x", "", "", 1, kTooLarge},
        BuiltCase{"a version line of 255 characters",
                  "a\nVersion" + Repeat('v', 247) + "\n", "NAME(a)", "", 2,
                  "Line 2: version line too long, exceeds 254 characters\n"},
        BuiltCase{"a version line with a NUL, across the end of a read",
                  Repeat('\n', 8190) + "Version" + Nuls(1) + "1\n",
                  "VERSION(Version)", "", 8192, ""}),
    [](const ::testing::TestParamInfo<BuiltCase>& info) {
      return std::to_string(info.index);
    });

// A run that ends in the middle of a match leaves nothing behind: the next
// run starts with an empty buffer and reads its own input from the start.
TEST(ScannerReset, AFatalRunLeavesNothingForTheNext) {
  Scan fatal = ScanAll("/* a */" + Repeat('x', 9000) + "\n");
  ASSERT_EQ(fatal.fatal, kTooLarge);
  Scan next = ScanAll("a b\n");
  EXPECT_EQ(next.tokens, "NAME(a) NAME(b)");
  EXPECT_EQ(next.stray, "");
  EXPECT_EQ(next.lines, 2);
  EXPECT_EQ(next.status, 0);
}

// NUL bytes cannot stand in a C string literal's table row.
TEST(ScannerNul, EndsANameAndIsWrittenAlone) {
  Scan scan = ScanAll(std::string("ab\0cd", 5));
  EXPECT_EQ(scan.tokens, "NAME(ab) NAME(cd)");
  EXPECT_EQ(scan.stray, std::string(1, '\0'));
}

TEST(ScannerNul, CutsAVersionTextButNotItsLine) {
  Scan scan = ScanAll(std::string("Version 1\0 x\ny", 14));
  EXPECT_EQ(scan.tokens, "VERSION(Version 1) NAME(y)");
  EXPECT_EQ(scan.stray, "");
  EXPECT_EQ(scan.lines, 2);
}

TEST(ScannerNul, MayStandInsideComments) {
  Scan scan = ScanAll(std::string("// \0\n/* \0 */x", 13));
  EXPECT_EQ(scan.tokens, "NAME(x)");
  EXPECT_EQ(scan.stray, "");
  EXPECT_EQ(scan.lines, 2);
}

// Reads of 8192 characters: a name that straddles the end of one read is
// still one name, and a carriage return dropped inside a read does not cut
// the read short.
TEST(ScannerReads, NamesAcrossReadBoundaries) {
  std::string input =
      std::string(8190, ' ') + "abcd\r\r" + std::string(8190, '\t') + "efgh\n";
  Scan scan = ScanAll(input);
  EXPECT_EQ(scan.tokens, "NAME(abcd) NAME(efgh)");
  EXPECT_EQ(scan.lines, 2);
}

// A whole read of carriage returns keeps nothing, yet is not the end of
// the input.
TEST(ScannerReads, AReadOfOnlyCarriageReturnsIsNotTheEnd) {
  Scan scan = ScanAll(std::string(9000, '\r') + "x\r\n");
  EXPECT_EQ(scan.tokens, "NAME(x)");
  EXPECT_EQ(scan.lines, 2);
}

// The offsets of each match count from the first character read, also
// after the buffer has moved the unfinished match to its front many times
// (names straddling reads of 8192 characters) and for stray characters.
TEST(ScannerOffsets, StayOffsetsInTheInputAcrossReads) {
  std::string input;
  size_t written = 0;
  for (; input.size() < 60000; ++written)
    input +=
        "name" + std::to_string(written) + (written % 7 == 0 ? " ! " : " ");
  FILE* in = fmemopen(input.data(), input.size(), "r");
  static std::vector<size_t> strays;
  strays.clear();
  StrayRecorder = [](char) { strays.push_back(MatchBegin()); };
  ResetScanner(in);
  size_t names = 0;
  for (int token = NextToken(); token != 0; token = NextToken(), ++names) {
    ASSERT_EQ(token, NAME);
    ASSERT_EQ(input.substr(MatchBegin(), MatchEnd() - MatchBegin()),
              TokenValue);
  }
  StrayRecorder = nullptr;
  std::fclose(in);
  EXPECT_EQ(names, written);
  ASSERT_FALSE(strays.empty());
  for (size_t at : strays) EXPECT_EQ(input[at], '!') << at;
}

}  // namespace
