// Texts whose layout could change what fsmgen reads: a "*/" that would
// close a "/*" written before it on the same line, and a final newline that
// would turn what ends the text into a comment or a version line. Each is
// formatted into a text that formats to itself, or refused at the piece
// that would read otherwise.
#include "fmt/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* what;
  std::string input;
  int status;
  const char* formatted;  // status 0: the text; else the refusal's message
  SourcePos at;           // status 1: where the refusal stands
};

TEST(FormatDescription, NeverJoinsACommentsCloserToAnOpenerOrRefusesByName) {
  const Case cases[] = {
      {"a line comment holding */ after a block comment (a fuzzer's text)",
       "HEADER\001p{(U){q/**/Y\n{}//*/\n}r>L{j\tH t}H j r\tL\nY:U<w{j "
       "H{}q*{}}}",
       0,
       "HEADER\001p\n{\n  (U)\n  {\n    q/**/Y {}\n    //*/\n  }\n  r\n"
       "  > L\n  {\n    j H t\n  }\n  H\n    j r L\n  Y : U\n  < w\n  {\n"
       "    j H {}\n    q * {}\n  }\n}\n",
       {}},
      {"a block comment after a slash touching a star",
       "{ A { Go /*\n{} /* c */ } }\n",
       0,
       "{\n  A\n  {\n    Go /* {}\n  /* c */ }\n}\n",
       {}},
      {"slashes at the end of the text",
       "{ A {} } //",
       1,
       "this stray character cannot be laid out without changing what "
       "fsmgen reads in it",
       {1, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FormatResult result = FormatDescription(c.input);
    ASSERT_EQ(result.status, c.status) << result.message;
    if (c.status != 0) {
      EXPECT_EQ(result.message, c.formatted);
      EXPECT_EQ(result.at.line, c.at.line);
      EXPECT_EQ(result.at.column, c.at.column);
      continue;
    }
    EXPECT_EQ(result.text, c.formatted);
    EXPECT_EQ(FormatDescription(result.text).text, result.text);
  }
}

}  // namespace
