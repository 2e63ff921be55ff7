// The file names of the directives, and the copy left as it stands when it
// has no files to name.
#include "lines/line_directives.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/input_file.h"

namespace {

TEST(DirectiveFileName, EscapesWhatALiteralCannotHoldBare) {
  struct Case {
    std::string name, quoted;
  };
  const Case cases[] = {
      {"machines/pump.fsm", "machines/pump.fsm"},
      {"C:\\src\\pump.fsm", "C:\\\\src\\\\pump.fsm"},
      {"say \"hi\".fsm", "say \\\"hi\\\".fsm"},
      {"tab\there.fsm", "tab\there.fsm"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string quoted = "left over";
    EXPECT_TRUE(DirectiveFileName(c.name, quoted)) << c.name;
    EXPECT_EQ(quoted, c.quoted);
  }
}

TEST(DirectiveFileName, RefusesANameWithALineEnd) {
  for (const char* name : {"a\nb.fsm", "a\rb.fsm", "a.fsm\n"}) {
    std::string quoted = "kept";
    EXPECT_FALSE(DirectiveFileName(name, quoted)) << name;
    EXPECT_EQ(quoted, "kept");
  }
}

TEST(WriteWithLineDirectives, CopiesTheTextAsItStandsWithoutFiles) {
  const std::string generated = "// not a machine's code\nint x;\n";
  FILE* in = OpenText(generated);
  GeneratedText text(in);
  FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(text.Start());
  ASSERT_EQ(WriteWithLineDirectives(text, nullptr, out), CopyStatus::kWritten);
  std::fclose(in);
  std::rewind(out);
  std::string copy(generated.size() + 1, '\0');
  copy.resize(std::fread(&copy[0], 1, copy.size(), out));
  std::fclose(out);
  EXPECT_EQ(copy, generated);
}

}  // namespace
