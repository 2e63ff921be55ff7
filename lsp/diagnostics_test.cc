// The checker's findings as diagnostics: each range is the bytes of the
// token the checker measured at the place, the notes' too, converted to
// the client's encoding past carriage returns and wide characters.
#include "lsp/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

#include "check/description_check.h"

namespace {

Json Range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

TEST(Diagnostics, RangesAreTheMeasuredTokensInTheEncoding) {
  // A carriage return the checker's columns do not count, "é" (two bytes,
  // one UTF-16 unit) before the events, and a run of two stray characters.
  const std::string text =
      "FSMName M Context C Initial A\r\n"
      "{ A { /*\xc3\xa9*/ Go A {} Go A {} } }\n@@";
  const LineIndex lines(text);
  const Json params = PublishDiagnosticsParams(
      "file:///a", 3, CheckDescription(text), lines, Encoding::kUtf16);
  const Json& diagnostics = params["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(diagnostics[0]["range"], Range(1, 20, 22));  // the second "Go"
  EXPECT_EQ(diagnostics[0]["relatedInformation"][0]["location"]["range"],
            Range(1, 12, 14));                         // the first
  EXPECT_EQ(diagnostics[1]["range"], Range(2, 0, 2));  // "@@"
  const Json bytes = PublishDiagnosticsParams(
      "file:///a", 3, CheckDescription(text), lines, Encoding::kUtf8);
  EXPECT_EQ(bytes["diagnostics"][0]["range"], Range(1, 21, 23));
}

}  // namespace
