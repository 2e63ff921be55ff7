// The DOT graph of names that no description can give (the scanner takes
// only letters, digits, '_' and '.'): made through the model's own
// operations, they show that a superstate's HTML-like label stays valid
// whatever its names hold.
#include "dot/dot_graph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/model.h"
#include "reader/reader.h"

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

// A machine of edges transitions, each to a state of its own, in a
// superstate with an entry action that never runs.
void ReadChain(size_t edges) {
  std::string text = "FSMName Chain\nInitial A0\n{\n  (S) < enterS { }\n";
  for (size_t i = 0; i < edges; ++i)
    text += "  A" + std::to_string(i) + " : S { Go A" + std::to_string(i + 1) +
            " {} }\n";
  text += "  A" + std::to_string(edges) + " : S { }\n}\n";
  FILE* in = fmemopen(text.data(), text.size(), "r");
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  ASSERT_EQ(RunDescription(in, settings), 0);
  std::fclose(in);
}

// How Graphviz is asked to lay out a drawing, by its number of edges: the
// older ranking, the newer, and the spring model without clusters, where
// each state names its superstate and the superstate is a box of its own
// with its struck entry.
TEST(DotGraph, LayoutBySize) {
  const struct {
    size_t edges;
    bool newrank, sfdp;
  } cases[] = {
      {100, false, false},
      {101, true, false},
      {200, true, false},
      {201, true, true},
  };
  for (const auto& c : cases) {
    ReadChain(c.edges);
    const std::string dot = DotGraph(DrawOptions{});
    const auto has = [&dot](const char* text) {
      return dot.find(text) != std::string::npos;
    };
    EXPECT_EQ(has("  newrank=true;\n"), c.newrank) << c.edges;
    EXPECT_EQ(has("  layout=sfdp;\n"), c.sfdp) << c.edges;
    EXPECT_EQ(has("subgraph \"cluster (S)\""), !c.sfdp) << c.edges;
    EXPECT_EQ(has("\"A7\" [label=\"A7\\nin S\"];"), c.sfdp) << c.edges;
    EXPECT_EQ(has("\"(S)\" [style=\"rounded,dashed\", label=<S<BR/>"
                  "<FONT COLOR=\"#6e7781\"><S>entry / enterS</S> (never "
                  "runs)</FONT>>];"),
              c.sfdp)
        << c.edges;
  }
  ResetModel();
}

}  // namespace
