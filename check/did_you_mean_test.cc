// The suggestions for an undeclared name: near slips are suggested, far
// names, ties and names wholly different are not.
#include "check/did_you_mean.h"

#include <gtest/gtest.h>

namespace {

TEST(DidYouMean, EditDistanceCountsEachKindOfSlipOnce) {
  const struct {
    const char* a;
    const char* b;
    int distance;
  } cases[] = {
      {"Open", "Open", 0},   {"Opne", "Open", 1},  // neighbours swapped
      {"Opn", "Open", 1},    {"Opeen", "Open", 1}, {"Opan", "Open", 1},
      {"Opne", "Opened", 2}, {"", "Idle", 4},      {"abc", "cba", 2},
      {"idle", "Idle", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
  }
}

TEST(DidYouMean, SuggestsOnlyAClearlyNearestName) {
  const std::vector<std::string_view> states = {"Idle", "Opened", "Locked",
                                                "Busy", "Bust",   "A"};
  const struct {
    const char* name;
    const char* suggestion;
  } cases[] = {
      {"Opne", "Opened"},  // two edits in four letters
      {"Lcked", "Locked"}, {"idle", "Idle"},
      {"Idle", ""},       // the name itself is declared
      {"Bus", ""},        // Busy and Bust tie
      {"B", ""},          // every letter changes
      {"Elsewhere", ""},  // too far from everything
      {"Opn", ""},        // Opened is three edits from three letters
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClosestName(c.name, states), c.suggestion) << c.name;
  EXPECT_EQ(ClosestName("Idle", {}), "");
}

}  // namespace
