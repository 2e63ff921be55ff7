/*
 * Checks that HeaderNames returns each Header item's file name and its word's span in document
 * order, even for an item placed after Initial. It also checks that the pump description, which
 * has no Header items, yields an empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

TEST(HeaderNamesTest, EachHeaderItemsFileWhereItIsNamed) {
  const char text[] =
      "FSMName M\nContext C\nHeader c.h\nInitial A\nHeader extra.hpp\n"
      "{\n  A { Go A {} }\n}\n";
  const auto index = IndexDocument(text);
  const std::vector<HeaderName> names = HeaderNames(*index);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].file, "c.h");
  EXPECT_EQ(names[0].span, WordSpan(text, "c.h"));
  EXPECT_EQ(names[1].file, "extra.hpp");
  EXPECT_EQ(names[1].span, WordSpan(text, "extra.hpp"));
  EXPECT_TRUE(HeaderNames(*IndexDocument(kPump)).empty());
}

}  // namespace
