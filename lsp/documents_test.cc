// Open documents: full and incremental changes in each encoding, in order,
// and a refused change that leaves the text as it was.
#include "lsp/documents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Json Change(int line0, int char0, int line1, int char1, const char* text) {
  return {{"range",
           {{"start", {{"line", line0}, {"character", char0}}},
            {"end", {{"line", line1}, {"character", char1}}}}},
          {"text", text}};
}

TEST(Documents, IncrementalChangesApplyInOrderInTheEncoding) {
  Documents documents;
  // "é" is 2 bytes, 1 UTF-16 unit; "𝄞" 4 bytes, 2 units.
  Document& document =
      documents.Open("file:///a", "// \xc3\xa9\xf0\x9d\x84\x9e x\r\nB\n", 1);
  std::string error;
  ASSERT_TRUE(document.Change(
      Json::array({Change(0, 7, 0, 8, "y"),  // x -> y, after é𝄞 and a space
                   Change(1, 0, 1, 1, "C"),  // B -> C
                   Change(0, 3, 0, 4, ""),   // é removed
                   Change(1, 1, 1, 1, " D"),   // insertion at the line's end
                   Change(5, 0, 9, 9, "!")}),  // past the end: appended
      2, Encoding::kUtf16, error))
      << error;
  EXPECT_EQ(document.text(), "// \xf0\x9d\x84\x9e y\r\nC D\n!");
  EXPECT_EQ(document.version(), 2);
  ASSERT_TRUE(document.Change(Json::array({Change(0, 3, 0, 7, "e")}), 3,
                              Encoding::kUtf8, error));
  EXPECT_EQ(document.text(), "// e y\r\nC D\n!");
  ASSERT_TRUE(document.Change(Json::array({{{"text", "whole"}}}), 4,
                              Encoding::kUtf32, error));
  EXPECT_EQ(document.text(), "whole");
}

TEST(Documents, ARefusedChangeLeavesTheDocumentAsItWas) {
  Documents documents;
  Document& document = documents.Open("file:///a", "abc", 1);
  std::string error;
  for (const Json& changes :
       {Json::array({Change(0, 0, 0, 1, "x"), {{"range", 3}, {"text", "y"}}}),
        Json::array({Change(0, 0, 0, 1, "x"), {{"range", nullptr}}}),
        Json::array({{{"text", 5}}}), Json::object()}) {
    EXPECT_FALSE(document.Change(changes, 2, Encoding::kUtf16, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(document.text(), "abc");
    EXPECT_EQ(document.version(), 1);
  }
}

TEST(Documents, ReadingsFollowTheText) {
  Documents documents;
  Document& document = documents.Open(
      "file:///a", "FSMName M Context C Initial A\n{ A { Go A {} } }\n", 1);
  const auto first = document.CurrentReading(Encoding::kUtf16);
  EXPECT_TRUE(first->findings.empty());
  EXPECT_EQ(document.CurrentReading(Encoding::kUtf16), first);
  std::string error;
  ASSERT_TRUE(document.Change(Json::array({Change(1, 9, 1, 10, "B")}), 2,
                              Encoding::kUtf16, error));
  // The reading kept is the last one taken until a newer one is made.
  EXPECT_EQ(document.reading(), first);
  const auto second = document.CurrentReading(Encoding::kUtf16);
  ASSERT_EQ(second->findings.size(), 1u);
  EXPECT_EQ(second->findings[0].severity, Severity::kError);
  EXPECT_EQ(second->text, document.text());
  EXPECT_EQ(second->version, 2);
  document.TakeReading(first);  // an older reading done late
  EXPECT_EQ(document.reading(), second);
  EXPECT_TRUE(documents.Close("file:///a"));
  EXPECT_EQ(documents.Find("file:///a"), nullptr);
  EXPECT_FALSE(documents.Close("file:///a"));
}

}  // namespace
