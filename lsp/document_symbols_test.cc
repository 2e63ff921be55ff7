// The outline's JSON text is the DocumentSymbol array that nlohmann/json
// makes of the same items, strings that need escaping included.
#include "lsp/document_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lsp/document_index.h"
#include "lsp/json_rpc.h"
#include "lsp/protocol_values.h"
#include "lsp/test_text.h"

namespace {

Json ItemJson(const OutlineItem& item, const LineIndex& lines,
              Encoding encoding) {
  Json children = Json::array();
  for (const OutlineItem& child : item.children)
    children.push_back(ItemJson(child, lines, encoding));
  Json symbol = {{"name", item.name},
                 {"kind", item.kind},
                 {"range", SpanJson(lines, item.range, encoding)},
                 {"selectionRange", SpanJson(lines, item.selection, encoding)},
                 {"children", std::move(children)}};
  if (!item.detail.empty()) symbol["detail"] = item.detail;
  return symbol;
}

TEST(DocumentSymbols, TheTextIsTheJsonOfTheItems) {
  // A version line with a quote, a backslash, a tab, non-ASCII and a byte
  // that is no UTF-8; a name behind characters of several units.
  const std::string version = "Version 1 \"q\" \\ \t \xc3\xa9 \xff";
  std::string text = kPump;
  const size_t line = text.find("Version");
  text.replace(line, text.find('\n', line) - line, version);
  text += "// \xf0\x9f\x98\x80\n";
  const auto index = IndexDocument(text);
  const std::vector<OutlineItem> items = Outline(*index);
  ASSERT_TRUE(
      std::any_of(items.begin(), items.end(),
                  [&](const OutlineItem& i) { return i.name == version; }));
  const LineIndex lines(text);
  for (Encoding encoding :
       {Encoding::kUtf8, Encoding::kUtf16, Encoding::kUtf32}) {
    Json expected = Json::array();
    for (const OutlineItem& item : items)
      expected.push_back(ItemJson(item, lines, encoding));
    const std::string written = DocumentSymbolsText(items, lines, encoding);
    EXPECT_EQ(written, WriteBody(expected));
  }
}

}  // namespace
