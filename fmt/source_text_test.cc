// The text the scanner reads, and the formatted text put back with the
// original's line ends and what follows its Ctrl-Z.
#include "fmt/source_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SplitSource, DropsReturnsAndCutsAtTheFirstCtrlZ) {
  struct Case {
    std::string input, scanned, tail;
    bool crlf;
  };
  const Case cases[] = {
      {"a\nb\n", "a\nb\n", "", false},
      {"a\r\nb\r\n", "a\nb\n", "", true},
      {"a\nb\r\n", "a\nb\n", "", false},
      {"\r\n", "\n", "", true},
      {"a\rb", "ab", "", false},
      {"a\r\n\x1a"
       "b\r\n\x1a",
       "a\n",
       "\x1a"
       "b\r\n\x1a",
       true},
      {"\x1a", "", "\x1a", false},
  };
  for (const Case& c : cases) {
    const SourceText source = SplitSource(c.input);
    EXPECT_EQ(source.scanned, c.scanned) << c.input;
    EXPECT_EQ(source.tail, c.tail) << c.input;
    EXPECT_EQ(source.crlf, c.crlf) << c.input;
  }
}

TEST(JoinSource, PutsBackTheLineEndsAndTheTail) {
  EXPECT_EQ(JoinSource(SplitSource("x\r\ny\x1az"), "a\nb\n"),
            "a\r\nb\r\n\x1az");
  EXPECT_EQ(JoinSource(SplitSource("x\ny\r\n\x1a"), "a\nb\n"), "a\nb\n\x1a");
  EXPECT_EQ(JoinSource(SplitSource("x"), ""), "");
}

}  // namespace
