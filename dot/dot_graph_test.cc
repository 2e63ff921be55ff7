// The DOT graph of names that no description can give (the scanner takes
// only letters, digits, '_' and '.'): made through the model's own
// operations, they show that a superstate's HTML-like label stays valid
// whatever its names hold.
#include "dot/dot_graph.h"

#include <gtest/gtest.h>

#include <string>

#include "model/model.h"

namespace {

TEST(DotGraph, MarkupInASuperstatesLabelIsEscaped) {
  ResetModel();
  DeclareSuperstate(InternName("Busy<b>&\"x\""));
  AddEntryAction(InternName("Start&Go"));
  const std::string dot = DotGraph(DrawOptions{});
  EXPECT_NE(dot.find("label=<Busy&lt;b&gt;&amp;&quot;x&quot;<BR/>"
                     "<FONT COLOR=\"#6e7781\"><S>entry / Start&amp;Go</S>"
                     " (never runs)</FONT>>;"),
            std::string::npos)
      << dot;
  ResetModel();
}

}  // namespace
