#include <gtest/gtest.h>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

TEST(FoldingTest, BraceBlocksThatSpanLines) {
  const auto index = IndexDocument(kPump);
  std::vector<std::pair<int, int>> ranges;
  for (const FoldRange& r : FoldingRanges(*index))
    ranges.push_back({r.startLine, r.endLine});
  // The state list, Powered's and Idle's and Running's transition lists;
  // the blocks on one line fold nothing.
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{
                        {4, 22}, {6, 8}, {10, 13}, {15, 18}}));
  // An unclosed brace folds nothing.
  EXPECT_TRUE(FoldingRanges(*IndexDocument("{\n A {\n Go A {}\n")).empty());
}

}  // namespace
