// The two texts the page is made of besides the model: the findings as
// JSON, and the template with its markers filled.
#include "sim/simulator_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FindingsJson, EachFindingWithItsNotesInOrder) {
  const std::vector<Finding> findings = {
      {{3, 7},
       Severity::kError,
       "second 'Go'",
       {{{1, 2}, "first"}, {{2, 4}, "<here>"}}},
      {{5, 1}, Severity::kWarning, "unused", {}},
  };
  EXPECT_EQ(FindingsJson(findings),
            "[{\"line\":3,\"column\":7,\"severity\":\"error\",\"text\":"
            "\"second \\u0027Go\\u0027\",\"notes\":["
            "{\"line\":1,\"column\":2,\"text\":\"first\"},"
            "{\"line\":2,\"column\":4,\"text\":\"\\u003chere\\u003e\"}]},"
            "{\"line\":5,\"column\":1,\"severity\":\"warning\",\"text\":"
            "\"unused\",\"notes\":[]}]");
  EXPECT_EQ(FindingsJson({}), "[]");
}

TEST(FillTemplate, ReplacesOnlyTheMarkersOfItsKeys) {
  const struct {
    const char* page;
    const char* filled;
  } cases[] = {
      {"<t>@TITLE@</t>@BODY@", "<t>Pump</t>x@TITLE@y"},
      {"mail me@home, @TITLE@", "mail me@home, Pump"},  // a lone '@'
      {"@TITLE@ 50@", "Pump 50@"},                      // no closing '@'
      {"@UNKNOWN@", "@UNKNOWN@"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FillTemplate(c.page, {{"TITLE", "Pump"}, {"BODY", "x@TITLE@y"}}),
              c.filled)
        << c.page;
}

}  // namespace
