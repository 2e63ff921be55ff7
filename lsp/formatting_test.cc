// Formatting as edits: applied to the text they give fsmgen-fmt's layout
// exactly, they leave the lines that do not change alone, and they are
// none for a formatted text or one that does not parse.
#include "lsp/formatting.h"

#include <gtest/gtest.h>

#include <string>

#include "fmt/format.h"

namespace {

// The text after the edits, each range read in the original text.
std::string Apply(const std::string& text, const Json& edits,
                  Encoding encoding) {
  const LineIndex lines(text);
  std::string result = text;
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    const Json& range = (*edit)["range"];
    const auto at = [&](const Json& p) {
      return lines.Offset({p["line"], p["character"]}, encoding);
    };
    const size_t begin = at(range["start"]), end = at(range["end"]);
    result.replace(begin, end - begin, (*edit)["newText"].get<std::string>());
  }
  return result;
}

TEST(Formatting, EditsGiveTheLayoutAndKeepTheEqualLines) {
  // A change of more lines than are diffed, one line laid out as 24,000.
  std::string wide = "FSMName M Context C Initial S0 {";
  for (int i = 0; i < 6000; ++i)
    wide += " S" + std::to_string(i) + " { Go S0 {} }";
  wide += " }\n";
  const std::string cases[] = {
      wide,
      "// \xc3\xa9t\xc3\xa9\nFSMName M\nContext C\nInitial A\n{\n  A\n  {\n"
      "    Go   A {}\n  }\n  B { Go A {} }\n}\n",
      "FSMName M Context C Initial A { A { Go A {} } }",
      "FSMName M\r\nContext C\r\nInitial A\r\n{ A { Go A {} } }\r\n",
      "\n\n\nFSMName M\nContext C\nInitial A\n{\n  A\n  {\n    Go A {}\n  "
      "}\n}\n",
  };
  for (const std::string& text : cases) {
    const FormatResult formatted = FormatDescription(text);
    ASSERT_EQ(formatted.status, 0) << text;
    for (Encoding encoding :
         {Encoding::kUtf8, Encoding::kUtf16, Encoding::kUtf32}) {
      const LineIndex lines(text);
      Json edits;
      std::string error;
      ASSERT_TRUE(FormattingEdits(lines, encoding, edits, error)) << error;
      EXPECT_EQ(Apply(text, edits, encoding), formatted.text) << text;
      for (const Json& edit : edits)
        EXPECT_EQ(edit["range"]["start"]["character"], 0);
    }
  }
  // The wide text is one edit; the next case's comment and state A's head
  // stand as they were.
  Json edits;
  std::string error;
  ASSERT_TRUE(FormattingEdits(LineIndex(wide), Encoding::kUtf16, edits, error));
  EXPECT_EQ(edits.size(), 1u);
  const LineIndex lines(cases[1]);
  ASSERT_TRUE(FormattingEdits(lines, Encoding::kUtf16, edits, error));
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0]["range"]["start"]["line"], 7);
  EXPECT_EQ(edits[0]["newText"], "    Go A {}\n");
  EXPECT_EQ(edits[1]["range"]["start"]["line"], 9);
}

TEST(Formatting, NoEditForAFormattedTextAnErrorForOneThatDoesNotParse) {
  const std::string formatted =
      FormatDescription("FSMName M Context C Initial A { A { Go A {} } }").text;
  Json edits;
  std::string error;
  const LineIndex lines(formatted);
  ASSERT_TRUE(FormattingEdits(lines, Encoding::kUtf16, edits, error));
  EXPECT_TRUE(edits.empty());
  const std::string broken = "FSMName M Context C Initial A { A { Go A {} }";
  const LineIndex brokenLines(broken);
  EXPECT_FALSE(FormattingEdits(brokenLines, Encoding::kUtf16, edits, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
