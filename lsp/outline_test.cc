#include <gtest/gtest.h>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

bool Within(const TextSpan& inner, const TextSpan& outer) {
  auto le = [](TextPoint a, TextPoint b) {
    return a.line != b.line ? a.line < b.line : a.byte <= b.byte;
  };
  return le(outer.start, inner.start) && le(inner.end, outer.end);
}

std::vector<std::string> Names(const std::vector<OutlineItem>& items) {
  std::vector<std::string> names;
  for (const OutlineItem& item : items) names.push_back(item.name);
  return names;
}

// Every child's range lies in its parent's, and its name in its range.
void ExpectNested(const OutlineItem& item) {
  EXPECT_TRUE(Within(item.selection, item.range)) << item.name;
  for (const OutlineItem& child : item.children) {
    EXPECT_TRUE(Within(child.range, item.range))
        << child.name << " in " << item.name;
    ExpectNested(child);
  }
}

TEST(OutlineTest, StatesNestAsInTheMachine) {
  const auto index = IndexDocument(kPump);
  const std::vector<OutlineItem> outline = Outline(*index);
  using Strings = std::vector<std::string>;
  ASSERT_EQ(Names(outline),
            (Strings{"Pump", "PumpControl", "Idle",
                     "Version 1.2 // not a comment", "Powered", "Off"}));
  EXPECT_EQ(outline[0].detail, "machine");
  EXPECT_EQ(outline[0].kind, 5);
  EXPECT_EQ(outline[2].detail, "initial state");
  const OutlineItem& powered = outline[4];
  EXPECT_EQ(powered.selection, WordSpan(kPump, "Powered", 0));
  ASSERT_EQ(Names(powered.children),
            (Strings{"PowerFail -> Off", "Idle", "Running"}));
  // Idle's transitions of both its definitions.
  EXPECT_EQ(Names(powered.children[1].children),
            (Strings{"Start -> Running", "Tick (stays)", "Reset -> Idle"}));
  EXPECT_EQ(powered.children[1].children[0].detail, "openValve startMotor");
  EXPECT_EQ(powered.children[1].children[0].kind, 24);
  EXPECT_EQ(powered.children[1].detail, "state in Powered");
  for (const OutlineItem& item : outline) ExpectNested(item);
}

TEST(OutlineTest, DeepNestingIsCutShort) {
  // Two hundred superstates each inside the last: the outline stops
  // nesting at a depth its clients walk safely, and keeps every state.
  std::string text = "{\n(S0) {}\n";
  for (int i = 1; i < 200; ++i)
    text +=
        "(S" + std::to_string(i) + ") : S" + std::to_string(i - 1) + " {}\n";
  text += "}\n";
  const auto index = IndexDocument(text);
  ASSERT_EQ(index->status, 0) << index->refusal;
  size_t states = 0, depth = 0;
  std::vector<std::pair<const OutlineItem*, size_t>> open;
  const std::vector<OutlineItem> outline = Outline(*index);
  for (const OutlineItem& item : outline) open.push_back({&item, 1});
  while (!open.empty()) {
    const auto [item, level] = open.back();
    open.pop_back();
    ++states;
    depth = std::max(depth, level);
    for (const OutlineItem& child : item->children)
      open.push_back({&child, level + 1});
  }
  EXPECT_EQ(states, 200u);
  EXPECT_LE(depth, 40u);
}

}  // namespace
