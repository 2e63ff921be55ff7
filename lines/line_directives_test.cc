// The file names of the directives, the copy left as it stands when it has
// no files to name, and the generated text read a line at a time, twice.
#include "lines/line_directives.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

// The lines of a text, read to the end, then again after a rewind; the
// file emptied in between, so the second reading shows whether it read
// the file again, and found it changed, or kept the text.
TEST(GeneratedText, LinesOfAnyLengthReadTwice) {
  struct Case {
    const char* what;
    std::string text;
    bool readAgain;  // too long for the first block, so read twice
  };
  const Case cases[] = {
      {"small", "a\nbc\n\nlast", false},
      {"a line longer than a block", "x\n" + std::string(200000, 'y') + "\nz\n",
       true},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(c.text.data(), 1, c.text.size(), file);
    std::rewind(file);
    GeneratedText text(file);
    ASSERT_TRUE(text.Start()) << c.what;
    std::string first;
    for (std::string_view line; text.Next(line);) first += line;
    EXPECT_EQ(first, c.text) << c.what;
    ASSERT_EQ(ftruncate(fileno(file), 0), 0);  // emptied
    text.Rewind();
    std::string second;
    for (std::string_view line; text.Next(line);) second += line;
    EXPECT_EQ(second, c.readAgain ? "" : c.text) << c.what;
    // A file read again is the one read before, or its reading fails.
    EXPECT_EQ(text.Failed(), c.readAgain) << c.what;
    EXPECT_EQ(text.Changed(), c.readAgain) << c.what;
    std::fclose(file);
  }
}

}  // namespace
