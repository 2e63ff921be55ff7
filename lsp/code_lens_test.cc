#include <gtest/gtest.h>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

TEST(CodeLensTest, EachHeadTellsTheTransitionsThatLeadThere) {
  const auto index = IndexDocument(kPump);
  const std::vector<Lens> lenses = CodeLenses(*index);
  struct Case {
    const char* head;
    int nth;
    const char* title;
  };
  // Idle: Stop, PowerOn and Reset (its own, written with its name); Tick's
  // '*' stays and is not counted; Powered is no target.
  const Case cases[] = {
      {"Powered", 0, "0 transitions lead here"},
      {"Idle", 1, "3 transitions lead here"},
      {"Idle", 4, "3 transitions lead here"},
      {"Running", 1, "1 transition leads here"},
      {"Off", 1, "1 transition leads here"},
  };
  ASSERT_EQ(lenses.size(), std::size(cases));
  for (const Case& c : cases) {
    const TextSpan head = WordSpan(kPump, c.head, c.nth);
    bool found = false;
    for (const Lens& lens : lenses)
      if (lens.span == head) {
        found = true;
        EXPECT_EQ(lens.title, c.title) << c.head << " " << c.nth;
      }
    EXPECT_TRUE(found) << c.head << " " << c.nth;
  }
}

}  // namespace
