// The escaping of texts for the simulator page: nothing that could end a
// script element, start markup or break a JavaScript string gets through.
#include "sim/page_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonString, EscapesWhatCouldEndTheScriptElement) {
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
      {std::string("nl\ntab\tnul\0del\x7f", 15),
       "\"nl\\u000atab\\u0009nul\\u0000del\\u007f\""},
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
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

}  // namespace
