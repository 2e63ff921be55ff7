// The scanner's token stream for the inputs whose tokens no end-to-end run
// can show directly.
#include <gtest/gtest.h>

#include <cstdio>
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
    case INITIAL_TOKEN:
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
  for (int token = NextToken(); token != 0; token = NextToken()) {
    if (!scan.tokens.empty()) scan.tokens += ' ';
    scan.tokens += Describe(token);
  }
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

}  // namespace
