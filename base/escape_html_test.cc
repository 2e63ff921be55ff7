// Nothing that could start markup or end an attribute value gets through.
#include "base/escape_html.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeHtml, ReplacesMarkupCharacters) {
  EXPECT_EQ(EscapeHtml("<b class=\"x\">'&'</b>"),
            "&lt;b class=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/b&gt;");
  EXPECT_EQ(EscapeHtml("PumpFsm.v2"), "PumpFsm.v2");
}

}  // namespace
