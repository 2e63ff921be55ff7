#include <gtest/gtest.h>

#include <algorithm>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

// The labels offered at the '|' of text (which is taken out first).
std::vector<std::string> LabelsAt(std::string text) {
  const size_t bar = text.find('|');
  text.erase(bar, 1);
  const auto index = IndexDocument(text);
  std::vector<std::string> labels;
  for (const CompletionEntry& entry : Completions(*index, PointAt(text, bar)))
    labels.push_back(entry.label);
  std::sort(labels.begin(), labels.end());
  return labels;
}

using Labels = std::vector<std::string>;

TEST(CompletionTest, WhatTheGrammarTakesAtTheCursor) {
  // The machine around each cursor: Idle and Busy plain, Up a superstate;
  // events Go, Back; actions ring, log.
  const char before[] =
      "(Up) { Go Busy ring }\nIdle : Up < log { Back Busy {} }\n";
  const char after[] = "\nBusy { Back Idle log }\n}\n";
  struct Case {
    const char* middle;
    Labels labels;
  };
  const Case cases[] = {
      {"Busy { Go | {} }", {"*", "Busy", "Idle"}},        // a target
      {"Busy { Go B| {} }", {"*", "Busy", "Idle"}},       // a target begun
      {"Busy : | {}", {"Up"}},                            // a superstate
      {"Busy < | {}", {"log", "ring"}},                   // an entry action
      {"Busy > r| {}", {"log", "ring"}},                  // an exit action
      {"Busy { Go Idle { ring | } }", {"log", "ring"}},   // an action list
      {"Busy { Go Idle | }", {"log", "ring"}},            // the one action
      {"Busy { | }", {"Back", "Go"}},                     // an event
      {"Busy { Go Idle {} | }", {"Back", "Go"}},          // the next event
      {"Busy |", {"Back", "Go"}},                         // a lone transition
      {"Busy { Go Idle {} } |", {"Busy", "Idle", "Up"}},  // the next head
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        LabelsAt(std::string("FSMName M\n{\n") + before + c.middle + after),
        c.labels)
        << c.middle;
}

TEST(CompletionTest, HeaderKeywordsBeforeTheStateList) {
  const Labels keywords = {"Context", "FSMName", "Header", "Initial",
                           "Version"};
  EXPECT_EQ(LabelsAt("|\n{ A { Go A {} } }\n"), keywords);
  EXPECT_EQ(LabelsAt("FSMName M\nCon|\n{ A { Go A {} } }\n"), keywords);
  EXPECT_EQ(LabelsAt("FSMName |\n{ A { Go A {} } }\n"), Labels{});
  // A plain state; the name being typed is none yet.
  EXPECT_EQ(LabelsAt("Initial I|\n{ A { Go A {} } (S) {} }\n"), Labels{"A"});
}

TEST(CompletionTest, NothingInCommentsOrVersionLines) {
  EXPECT_EQ(LabelsAt("Version 1.|0\n{ A { Go A {} } }\n"), Labels{});
  EXPECT_EQ(LabelsAt("{ A { Go // here| A\n A {} } }\n"), Labels{});
  EXPECT_EQ(LabelsAt("{ A { Go /* | */ A {} } }\n"), Labels{});
  // Right behind a comment's end the grammar goes on.
  EXPECT_EQ(LabelsAt("{ A { Go /* */| A {} } }\n"), (Labels{"*", "A"}));
}

TEST(CompletionTest, ABrokenTextStillOffersWhatWasRead) {
  // The text breaks off in the middle of a transition.
  EXPECT_EQ(LabelsAt("{\n  A { Go A {} }\n  B { Go |"),
            (Labels{"*", "A", "B"}));
  EXPECT_EQ(LabelsAt("{\n  A { Go A {} }\n  B { |"), (Labels{"Go"}));
  // An error above the cursor: the grammar reads on from the definition
  // the cursor's line begins; what follows the cursor does not count.
  EXPECT_EQ(LabelsAt("{\n  A { Go A {} }\n  B { ) }\n  C { Go | }"),
            (Labels{"*", "A", "B"}));
  EXPECT_EQ(LabelsAt("{\n  A { Go A ring }\n  C { Go A | ) ) }"),
            (Labels{"ring"}));
}

TEST(CompletionTest, EveryNameOfItsKindWhereverTheCursorIs) {
  // A transition half typed above the rest of the machine: the states and
  // actions below the cursor are offered, and only names of the kind the
  // grammar takes there.
  const std::string above = "FSMName M\n{\n  Idle { Go Busy ring }\n";
  const std::string below =
      "\n  Busy { Back Idle log }\n  Late { Stop Idle halt }\n}\n";
  struct Case {
    const char* line;
    Labels labels;
  };
  const Case cases[] = {
      {"  Busy2 { Pause |", {"*", "Busy", "Busy2", "Idle", "Late"}},
      {"  Busy2 { Pause | }", {"*", "Busy", "Busy2", "Idle", "Late"}},
      {"  Busy2 { Pause Idle |", {"halt", "log", "ring"}},
      {"  Busy2 { Pause Idle { ring |", {"halt", "log", "ring"}},
      {"  Busy2 { |", {"Back", "Go", "Stop"}},
      {"  Busy2 { Go Idle {} P| }", {"Back", "Go", "Stop"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LabelsAt(above + c.line + below), c.labels) << c.line;
}

}  // namespace
