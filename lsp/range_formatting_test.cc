// Range formatting: the lines of the header items and state definitions a
// range meets laid out as fsmgen-fmt lays them out, the rest of the text
// as it stands; the whole text's edits where a comment would cross the
// range's edge (a net the layout's placing of comments has not needed
// in these cases).
#include "lsp/range_formatting.h"

#include <gtest/gtest.h>

#include <string>

#include "lsp/language.h"
#include "lsp/protocol_values.h"

namespace {

std::string Applied(const std::string& text, const Json& edits) {
  const LineIndex lines(text);
  std::string result = text;
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    LinePosition start, end;
    EXPECT_TRUE(ReadRange((*edit)["range"], start, end));
    const size_t begin = lines.Offset(start, Encoding::kUtf16);
    result.replace(begin, lines.Offset(end, Encoding::kUtf16) - begin,
                   (*edit)["newText"].get<std::string>());
  }
  return result;
}

struct RangeCase {
  const char* what;
  std::string text;
  std::string from, to;  // the range: the first byte of each
  std::string formatted;
};

TEST(RangeFormatting, LaysOutTheUnitsTheRangeMeetsOnTheirLines) {
  const std::string head = "FSMName M\nContext C\nInitial A\n{\n";
  const std::string laidOutA = "  A\n  {\n    Go B {}\n  }\n";
  const RangeCase cases[] = {
      {"inside one definition", head + "A { Go B {} }\nB { Back A {} }\n}\n",
       "Go", "Go", head + laidOutA + "B { Back A {} }\n}\n"},
      {"two definitions on one line: both", head + "A { Go B {} } B {}\n}\n",
       "Go", "Go", head + laidOutA + "  B\n  {\n  }\n}\n"},
      {"carriage returns kept",
       "FSMName M\r\nContext C\r\nInitial A\r\n{\r\nA { Go B {} }\r\nB "
       "{}\r\n}\r\n",
       "Go", "Go",
       "FSMName M\r\nContext C\r\nInitial A\r\n{\r\n  A\r\n  {\r\n    Go B "
       "{}\r\n  }\r\nB {}\r\n}\r\n"},
      {"a comment after the definition stays on its last line",
       head + "A { Go B {} } // a\nB {}\n}\n", "Go", "Go",
       head + "  A\n  {\n    Go B {}\n  } // a\nB {}\n}\n"},
      {"the lines between definitions: nothing",
       head + "A { Go B {} }\n\nB {}\n}\n", "\nB", "\nB",
       head + "A { Go B {} }\n\nB {}\n}\n"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LineIndex lines(c.text);
    const auto index = IndexDocument(c.text);
    Json edits;
    std::string error;
    ASSERT_TRUE(RangeFormattingEdits(lines, *index, c.text.find(c.from),
                                     c.text.find(c.to), Encoding::kUtf16, edits,
                                     error));
    EXPECT_EQ(Applied(c.text, edits), c.formatted);
  }
}

TEST(RangeFormatting, ATextThatDoesNotParseIsRefused) {
  const std::string text = "FSMName M\n{ A { Go } }\n";
  const LineIndex lines(text);
  Json edits;
  std::string error;
  EXPECT_FALSE(RangeFormattingEdits(lines, *IndexDocument(text), 0, 1,
                                    Encoding::kUtf16, edits, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
