// A kept suite against a fresh one: each row that differs, is new or is
// gone, by name, and the rest of the text when only that differs.
#include "suite/suite_check.h"

#include <gtest/gtest.h>

namespace {

const char kKept[] =
    "// head\n"
    "const Row kTransitions[] = {\n"
    "    {\"A_Go_goes_to_B\", &Machine::AState, 0, \"B\", \"x\"},\n"
    "    {\"A_Tick_stays\", &Machine::AState, 1, \"A\", \"\"},\n"
    "};\n";

TEST(SuiteDifferences, TellsEachRowThatChanged) {
  struct Case {
    std::string fresh;
    std::vector<std::string> differences;
  };
  const std::string kept = kKept;
  const Case cases[] = {
      {kept, {}},
      {std::string(kept).replace(kept.find("\"x\""), 3, "\"x y\""),
       {"row A_Go_goes_to_B differs"}},
      {std::string(kept).replace(kept.find("A_Go_goes_to_B"), 14,
                                 "A_Go_goes_to_C"),
       {"row A_Go_goes_to_C is new", "row A_Go_goes_to_B is gone"}},
      {"// another head\n" + kept.substr(kept.find('\n') + 1),
       {"the text around the rows differs (the tour or the head)"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SuiteDifferences(kept, c.fresh), c.differences) << c.fresh;
}

}  // namespace
