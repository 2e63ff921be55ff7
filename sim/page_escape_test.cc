// The escaping of texts for the simulator page: nothing that could end a
// script element, start markup or break a JavaScript string gets through,
// and no text of the description, however broken its UTF-8, stops the page.
#include "sim/page_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptJson, EscapesWhatCouldEndTheScriptElement) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"Idle", "\"Idle\""},
      {"a.b_c9", "\"a.b_c9\""},
      {"</script>", "\"\\u003c/script\\u003e\""},
      {"<!--", "\"\\u003c!--\""},
      {"a&b", "\"a\\u0026b\""},
      {"\"'", "\"\\\"\\u0027\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"\\<", "\"\\\\\\u003c\""},  // an escaped backslash, then '<'
      {std::string("nl\ntab\tnul\0del\x7f\x1b", 16),
       "\"nl\\ntab\\tnul\\u0000del\\u007f\\u001b\""},
      {"\xe2\x80\xa8\xe2\x80\xa9", "\"\\u2028\\u2029\""},
      {"\xc3\xa9", "\"\\u00e9\""},
      {"\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},
      // Bytes that are no UTF-8 stand for their own values.
      {"\xff\xc3", "\"\\u00ff\\u00c3\""},
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},             // overlong '/'
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},  // a surrogate
      {"\xc3!", "\"\\u00c3!\""},  // a lead byte without its continuation
      {"\xe0\x80\xaf", "\"\\u00e0\\u0080\\u00af\""},  // overlong in three
      {"\xf4\x90\x80\x80",
       "\"\\u00f4\\u0090\\u0080\\u0080\""},  // past U+10FFFF
      {"\xbc/script\xbe", "\"\\u00bc/script\\u00be\""},
      {"", "\"\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScriptJson(JsonText(c.text)), c.json) << c.text;
}

// The escapes hold in a whole document, keys and nesting included, and the
// members stay in the order written.
TEST(ScriptJson, EscapesEveryTextOfADocument) {
  const PageJson document = {
      {"b</", {JsonText("<!--"), 1, nullptr}},
      {"a", {{"x&", JsonText("\xff")}}},
  };
  EXPECT_EQ(ScriptJson(document),
            "{\"b\\u003c/\":[\"\\u003c!--\",1,null],"
            "\"a\":{\"x\\u0026\":\"\\u00ff\"}}");
}

// A text that was not made valid by JsonText dumps too, its broken bytes
// replaced, rather than throwing while the page is made.
TEST(ScriptJson, DoesNotThrowOnBrokenUtf8) {
  EXPECT_EQ(ScriptJson(PageJson("a\xff")), "\"a\\ufffd\"");
}

}  // namespace
