// Positions in each encoding: exact on every non-ASCII character, on line
// breaks of each kind, on bytes that are no UTF-8, and clamped outside the
// text.
#include "lsp/positions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "a", é (2 bytes), 中 (3 bytes), 𝄞 (4 bytes, a UTF-16 pair), a lone
// continuation byte, a truncated sequence, then "z".
const std::string kLine = "a\xc3\xa9\xe4\xb8\xad\xf0\x9d\x84\x9e\x80\xe4\xb8z";

TEST(Positions, EveryCharacterBoundaryInEachEncoding) {
  const LineIndex lines(kLine);
  // The byte offset of each character and its unit count before it in
  // UTF-8, UTF-16 and UTF-32.
  const struct {
    size_t offset;
    int utf8, utf16, utf32;
  } boundaries[] = {{0, 0, 0, 0},   {1, 1, 1, 1},   {3, 3, 2, 2},
                    {6, 6, 3, 3},   {10, 10, 5, 4}, {11, 11, 6, 5},
                    {12, 12, 7, 6}, {13, 13, 8, 7}, {14, 14, 9, 8}};
  for (const auto& b : boundaries) {
    for (const auto& [encoding, units] : {std::pair{Encoding::kUtf8, b.utf8},
                                          {Encoding::kUtf16, b.utf16},
                                          {Encoding::kUtf32, b.utf32}}) {
      EXPECT_EQ(lines.Offset({0, units}, encoding), b.offset);
      const LinePosition at = lines.Position(b.offset, encoding);
      EXPECT_EQ(at.line, 0);
      EXPECT_EQ(at.character, units) << "offset " << b.offset;
    }
  }
}

TEST(Positions, InsideACharacterIsItsStart) {
  const LineIndex lines(kLine);
  EXPECT_EQ(lines.Offset({0, 4}, Encoding::kUtf16), 6u);  // inside the pair
  EXPECT_EQ(lines.Offset({0, 2}, Encoding::kUtf8), 1u);   // inside é
  EXPECT_EQ(lines.Position(8, Encoding::kUtf16).character, 3);
}

TEST(Positions, LineBreaksOfEachKindAndPlacesOutsideTheText) {
  const std::string text = "ab\r\ncd\ref\n\xe4\xb8\xad";
  const LineIndex lines(text);
  EXPECT_EQ(lines.LineCount(), 4);
  EXPECT_EQ(lines.Offset({1, 0}, Encoding::kUtf16), 4u);
  EXPECT_EQ(lines.Offset({2, 1}, Encoding::kUtf16), 8u);
  EXPECT_EQ(lines.Offset({0, 99}, Encoding::kUtf16), 2u);  // before "\r\n"
  EXPECT_EQ(lines.Offset({1, 99}, Encoding::kUtf16), 6u);  // before "\r"
  EXPECT_EQ(lines.Offset({99, 0}, Encoding::kUtf16), text.size());
  EXPECT_EQ(lines.Offset({-1, -5}, Encoding::kUtf16), 0u);
  EXPECT_EQ(lines.Position(3, Encoding::kUtf16).character, 2);  // in "\r\n"
  EXPECT_EQ(lines.Position(999, Encoding::kUtf16).line, 3);
  EXPECT_EQ(lines.Position(999, Encoding::kUtf16).character, 1);
}

TEST(Positions, TextPointsAndTheCheckersPlacesCountNewlinesOnly) {
  // A lone carriage return splits the protocol's lines, not fsmgen's; the
  // checker's columns skip carriage returns.
  const std::string text = "ab\rcd\n\r\rxy\r\n";
  const LineIndex lines(text);
  EXPECT_EQ(lines.PointOffset({0, 4}), 4u);
  EXPECT_EQ(lines.PointOffset({0, 99}), 5u);
  EXPECT_EQ(lines.PointOffset({1, 2}), 8u);
  EXPECT_EQ(lines.PointOffset({9, 0}), text.size());
  EXPECT_EQ(lines.Point(9).line, 1);
  EXPECT_EQ(lines.Point(9).byte, 3);
  EXPECT_EQ(lines.SourceOffset({1, 4}), 4u);  // 'd' of "ab\rcd"
  EXPECT_EQ(lines.SourceOffset({2, 1}), 8u);  // 'x' after "\r\r"
  EXPECT_EQ(lines.SourceOffset({2, 2}), 9u);
  EXPECT_EQ(lines.SourceOffset({7, 1}), text.size());
  // A token's end: past the carriage returns within it, not those after
  // it, and never past its line.
  EXPECT_EQ(lines.ScannerAdvance(0, 3), 4u);    // "ab\rc"
  EXPECT_EQ(lines.ScannerAdvance(8, 2), 10u);   // "xy", not its "\r"
  EXPECT_EQ(lines.ScannerAdvance(8, 99), 11u);  // the line's "\n"
  EXPECT_EQ(lines.ScannerAdvance(4, 0), 4u);
}

}  // namespace
