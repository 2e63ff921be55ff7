// Places in a text in every unit and back: lines of each kind of break,
// characters of every length, bytes that are no UTF-8, and offsets inside
// a character, inside a line break and past the end.
#include "base/line_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

constexpr ColumnUnit kUnits[] = {ColumnUnit::kBytes, ColumnUnit::kScannerBytes,
                                 ColumnUnit::kUtf8, ColumnUnit::kUtf16,
                                 ColumnUnit::kCharacters};

// "a", é (2 bytes), 中 (3 bytes), 𝄞 (4 bytes, a UTF-16 pair), a lone
// continuation byte, a sequence cut short, then "z".
const std::string kMixed = "a\xc3\xa9\xe4\xb8\xad\xf0\x9d\x84\x9e\x80\xe4\xb8z";

struct Place {
  const char* what;
  std::string text;
  LineBreaks breaks;
  size_t offset;
  int line;
  // The column in each of kUnits, and the offset that column leads back
  // to: the offset itself unless it stands inside a character or a line
  // break, or, in the scanner's bytes, on a carriage return.
  size_t columns[5];
  size_t backs[5];
};

// clang-format off
const Place kPlaces[] = {
    {"empty text", "", LineBreaks::kNewline, 0, 0,
     {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {"past the end", "ab", LineBreaks::kNewline, 9, 0,
     {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
    {"no final newline", "ab\ncd", LineBreaks::kNewline, 4, 1,
     {1, 1, 1, 1, 1}, {4, 4, 4, 4, 4}},
    {"at a line end", "ab\ncd\n", LineBreaks::kNewline, 2, 0,
     {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
    {"after the final newline", "ab\n", LineBreaks::kNewline, 3, 1,
     {0, 0, 0, 0, 0}, {3, 3, 3, 3, 3}},
    {"returns are content between newlines", "a\r\rb\n", LineBreaks::kNewline, 3, 0,
     {3, 1, 3, 3, 3}, {3, 3, 3, 3, 3}},
    {"the scanner's column passes returns", "a\r\rb\n", LineBreaks::kNewline, 1, 0,
     {1, 1, 1, 1, 1}, {1, 3, 1, 1, 1}},
    {"CR LF breaks once", "ab\r\ncd", LineBreaks::kAny, 5, 1,
     {1, 1, 1, 1, 1}, {5, 5, 5, 5, 5}},
    {"inside CR LF is the line's end", "ab\r\ncd", LineBreaks::kAny, 3, 0,
     {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
    {"a lone carriage return breaks", "ab\rcd", LineBreaks::kAny, 4, 1,
     {1, 1, 1, 1, 1}, {4, 4, 4, 4, 4}},
    {"two-byte character", kMixed, LineBreaks::kNewline, 3, 0,
     {3, 3, 3, 2, 2}, {3, 3, 3, 3, 3}},
    {"three-byte character", kMixed, LineBreaks::kNewline, 6, 0,
     {6, 6, 6, 3, 3}, {6, 6, 6, 6, 6}},
    {"beyond the BMP", kMixed, LineBreaks::kNewline, 10, 0,
     {10, 10, 10, 5, 4}, {10, 10, 10, 10, 10}},
    {"a lone continuation byte", kMixed, LineBreaks::kNewline, 11, 0,
     {11, 11, 11, 6, 5}, {11, 11, 11, 11, 11}},
    {"a sequence cut short", kMixed, LineBreaks::kNewline, 13, 0,
     {13, 13, 13, 8, 7}, {13, 13, 13, 13, 13}},
    {"the end of the mixed line", kMixed, LineBreaks::kNewline, 14, 0,
     {14, 14, 14, 9, 8}, {14, 14, 14, 14, 14}},
    {"inside a character", kMixed, LineBreaks::kNewline, 8, 0,
     {8, 8, 6, 3, 3}, {8, 8, 6, 6, 6}},
    {"wide characters of the line before", "\xc3\xa9\xf0\x9d\x84\x9e\nab", LineBreaks::kNewline, 8, 1,
     {1, 1, 1, 1, 1}, {8, 8, 8, 8, 8}},
};
// clang-format on

TEST(LineTable, ColumnsInEveryUnitAndBack) {
  for (const Place& p : kPlaces) {
    const LineTable table(p.text, p.breaks);
    EXPECT_EQ(table.LineOf(p.offset), p.line) << p.what;
    for (size_t u = 0; u < std::size(kUnits); ++u) {
      EXPECT_EQ(table.Column(p.offset, kUnits[u]), p.columns[u])
          << p.what << ", unit " << u;
      EXPECT_EQ(table.Offset(p.line, p.columns[u], kUnits[u]), p.backs[u])
          << p.what << ", unit " << u;
    }
  }
  // A column inside the UTF-16 pair of 𝄞 leads to its start.
  EXPECT_EQ(LineTable(kMixed).Offset(0, 4, ColumnUnit::kUtf16), 6u);
  EXPECT_EQ(LineTable(kMixed).Offset(0, 2, ColumnUnit::kUtf8), 1u);
}

TEST(LineTable, LinesAndTheirEndsByKindOfBreak) {
  const std::string text = "ab\r\ncd\ref\n\xe4\xb8\xad";
  const LineTable any(text, LineBreaks::kAny);
  const LineTable newline(text);
  ASSERT_EQ(any.LineCount(), 4);
  ASSERT_EQ(newline.LineCount(), 3);
  const size_t anyEnds[] = {2, 6, 9, 13}, newlineEnds[] = {3, 9, 13};
  for (int line = 0; line < 4; ++line)
    EXPECT_EQ(any.ContentEnd(line), anyEnds[line]) << line;
  for (int line = 0; line < 3; ++line)
    EXPECT_EQ(newline.ContentEnd(line), newlineEnds[line]) << line;
  // Units past a line's content stop at its end; lines outside the text.
  EXPECT_EQ(any.Offset(1, 99, ColumnUnit::kUtf16), 6u);
  EXPECT_EQ(any.Offset(9, 0, ColumnUnit::kUtf16), text.size());
  EXPECT_EQ(any.Offset(-1, 0, ColumnUnit::kUtf16), 0u);
  EXPECT_EQ(newline.Offset(0, 99, ColumnUnit::kScannerBytes), 3u);
  // The units of the whole text, across its lines: the last character is
  // one unit of three bytes, and the two carriage returns are no bytes
  // of the scanner's.
  EXPECT_EQ(any.UnitsBefore(text.size(), ColumnUnit::kUtf16), 11u);
  EXPECT_EQ(any.UnitsBefore(12, ColumnUnit::kCharacters), 10u);
  EXPECT_EQ(newline.UnitsBefore(text.size(), ColumnUnit::kScannerBytes), 11u);
}

TEST(LineTable, OffsetsWithAndWithoutCarriageReturns) {
  const std::string text = "a\r\nb\r\r\nc";
  const LineTable table(text);
  // text offset, the scanner's, and back (past the returns there).
  const struct {
    size_t offset, scanner, back;
  } cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 2, 3}, {4, 3, 6},
               {5, 3, 6}, {6, 3, 6}, {7, 4, 7}, {99, 5, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(table.ScannerOffset(c.offset), c.scanner) << c.offset;
    EXPECT_EQ(table.TextOffset(c.scanner), c.back) << c.offset;
  }
}

}  // namespace
