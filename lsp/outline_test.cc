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

TEST(OutlineTest, DefinitionsInTextOrderNestAsTheText) {
  const auto index = IndexDocument(kPump);
  const std::vector<OutlineItem> outline = Outline(*index);
  using Strings = std::vector<std::string>;
  // Idle, defined twice, has an item for each definition; Idle and Running
  // stand outside Powered's braces, so outside its item.
  ASSERT_EQ(Names(outline), (Strings{"Pump", "PumpControl", "Idle",
                                     "Version 1.2 // not a comment", "Powered",
                                     "Idle", "Running", "Off", "Idle"}));
  EXPECT_EQ(outline[0].detail, "machine");
  EXPECT_EQ(outline[0].kind, 5);
  EXPECT_EQ(outline[2].detail, "initial state");
  const OutlineItem& powered = outline[4];
  EXPECT_EQ(powered.selection, WordSpan(kPump, "Powered", 0));
  EXPECT_EQ(powered.detail, "superstate");
  EXPECT_EQ(Names(powered.children), Strings{"PowerFail -> Off"});
  const OutlineItem& idle = outline[5];
  EXPECT_EQ(Names(idle.children),
            (Strings{"Start -> Running", "Tick (stays)"}));
  EXPECT_EQ(idle.children[0].detail, "openValve startMotor");
  EXPECT_EQ(idle.children[0].kind, 24);
  EXPECT_EQ(idle.detail, "state in Powered");
  EXPECT_EQ(Names(outline[8].children), Strings{"Reset -> Idle"});
  for (const OutlineItem& item : outline) ExpectNested(item);
  // No item's range overlaps the next one's.
  for (size_t i = 5; i < outline.size(); ++i)
    EXPECT_TRUE(Within(outline[i - 1].range,
                       {outline[i - 1].range.start, outline[i].range.start}))
        << outline[i - 1].name << " overlaps " << outline[i].name;
}

TEST(OutlineTest, DeepInheritanceStaysFlat) {
  // Two hundred superstates each inside the last: the outline, which nests
  // as the text, keeps every state at a depth its clients walk safely.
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
