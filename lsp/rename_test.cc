/*
 * These tests run Rename and PrepareRename on the pump machine's text, apply the edits that come
 * back, and index the result again. Refused renames must say why and return no edits.
 * PrepareRename must tell names apart from keywords, other tokens and places with no token. A text
 * that fsmgen reads only in part must refuse a rename.
 */
#include <gtest/gtest.h>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

// The text with the edits made, each on one line of it.
std::string Apply(std::string text, std::vector<TextEdit> edits) {
  // From the last to the first, so that the earlier places stay put.
  std::sort(edits.begin(), edits.end(),
            [](const TextEdit& a, const TextEdit& b) {
              // Sorted by line, then by byte, both descending, so each replacement leaves the
              // offsets of the edits still to come unchanged.
              return a.span.start.line != b.span.start.line
                         ? a.span.start.line > b.span.start.line
                         : a.span.start.byte > b.span.start.byte;
            });
  for (const TextEdit& edit : edits) {
    // The line's byte offset is found by stepping past one newline per line before it.
    size_t line = 0;
    for (int i = 0; i < edit.span.start.line; ++i)
      line = text.find('\n', line) + 1;
    // Only the start's line is used, with the span's byte width, so an edit is assumed to lie on
    // one line.
    text.replace(line + edit.span.start.byte,
                 edit.span.end.byte - edit.span.start.byte, edit.newText);
  }
  return text;
}

// A rename of the nth word of the pump machine, and what it gives.
struct Case {
  const char* word;
  int nth;
  const char* newName;
  const char* result;  // a line of the text after it, or why it is refused
  // The number of edits a rename should make, one for each token of the name; refusal cases leave
  // it at 0.
  int uses = 0;
};

TEST(RenameTest, EveryUseOfTheNameChanges) {
  const auto index = IndexDocument(kPump);
  const Case cases[] = {
      {"Idle", 3, "Waiting", "Initial Waiting\n", 6},
      {"Powered", 0, "Live", "  (Live) > powerDown\n", 3},
      {"Tick", 0, "Beat", "    Beat * {}\n", 2},
      {"resetTimer", 1, "rewind", "  Idle : Powered < rewind\n", 2},
      // Events of states that share no transitions: one function again.
      {"PowerOn", 0, "Start", "  Off { Start Idle {} }\n", 1},
  };
  for (const Case& c : cases) {
    std::vector<TextEdit> edits;
    std::string refusal;
    ASSERT_TRUE(
        Rename(*index, InWord(kPump, c.word, c.nth), c.newName, edits, refusal))
        << c.word << ": " << refusal;
    EXPECT_EQ(edits.size(), static_cast<size_t>(c.uses)) << c.word;
    const std::string renamed = Apply(kPump, edits);
    EXPECT_NE(renamed.find(c.result), std::string::npos) << renamed;
    // WordOffset is asked for the occurrence numbered uses - 1 of the new name, and a positive
    // offset shows that occurrence was found.
    EXPECT_EQ(WordOffset(renamed, c.newName, c.uses - 1) > 0, true);
    const auto again = IndexDocument(renamed);
    // The renamed text must index again with status 0, so the rename left a description fsmgen
    // accepts.
    EXPECT_EQ(again->status, 0) << again->refusal;
    // The old word no longer names a symbol of the renamed one's kind.
    EXPECT_EQ(
        again->FindSymbol(
            index->symbols[index->SymbolAt(InWord(kPump, c.word, c.nth))].kind,
            c.word),
        -1)
        << renamed;
  }
}

TEST(RenameTest, RefusalsSayWhy) {
  const auto index = IndexDocument(kPump);
  const Case cases[] = {
      {"Idle", 1, "9lives", "begins with a letter"},
      {"Idle", 1, "Id-le", "only letters, digits"},
      {"Idle", 1, "", "empty"},
      {"Idle", 1, "Initial", "is a keyword"},
      {"Tick", 0, "header", "is a keyword"},
      {"Tick", 0, "Versioned", "version line"},
      {"Idle", 1, "Running", "there is a state 'Running' already"},
      {"Idle", 1, "Powered", "there is a state 'Powered' already"},
      {"Tick", 0, "SetState", "member 'SetState'"},
      {"Tick", 0, "itsState", "member 'itsState'"},
      {"Tick", 0, "Pump", "constructor"},
      // Two names made one: actions, an action and an event, events that
      // one state handles or inherits from its superstate.
      {"openValve", 0, "startMotor", "there is an action 'startMotor' already"},
      {"resetTimer", 0, "countRun", "there is an action 'countRun' already"},
      {"closeValve", 0, "Stop", "there is an event 'Stop'"},
      {"Tick", 0, "Start",
       "the state 'Idle' handles or inherits the event 'Start' already"},
      {"Tick", 0, "PowerFail", "inherits the event 'PowerFail' already"},
      {"PowerFail", 0, "Stop",
       "the state 'Powered' handles or inherits the event 'Stop' already"},
      {"openValve", 0, "delete", "line 12"},
  };
  for (const Case& c : cases) {
    std::vector<TextEdit> edits;
    std::string refusal;
    EXPECT_FALSE(
        Rename(*index, InWord(kPump, c.word, c.nth), c.newName, edits, refusal))
        << c.word << " to " << c.newName;
    EXPECT_NE(refusal.find(c.result), std::string::npos)
        << c.newName << ": " << refusal;
    // Rename clears edits before anything else, so a refusal leaves them empty.
    EXPECT_TRUE(edits.empty());
  }
  // A name longer than the scanner takes.
  std::vector<TextEdit> edits;
  std::string refusal;
  // 255 characters is one more than the longest name the message allows.
  EXPECT_FALSE(Rename(*index, InWord(kPump, "Idle", 1), std::string(255, 'a'),
                      edits, refusal));
  EXPECT_NE(refusal.find("at most 254"), std::string::npos) << refusal;
}

TEST(RenameTest, PrepareTellsNamesFromTheRest) {
  const auto index = IndexDocument(kPump);
  struct Case {
    TextPoint at;
    bool renames;
    const char* refusal;
  };
  const Case cases[] = {
      {InWord(kPump, "Off", 0), true, ""},
      {InWord(kPump, "FSMName", 0), false, "a keyword cannot be renamed"},
      {InWord(kPump, "Pump", 0), false,
       "only states, events and actions can be renamed"},
      {InWord(kPump, "PumpControl", 0), false,
       "only states, events and actions can be renamed"},
      {{4, 0}, false, ""},   // the '{'
      {{19, 6}, false, ""},  // a comment
  };
  for (const Case& c : cases) {
    TextSpan span;
    // Preset so that the test shows PrepareRename clears the refusal, even where it leaves it
    // empty.
    std::string refusal = "left over";
    EXPECT_EQ(PrepareRename(*index, c.at, span, refusal), c.renames)
        << c.at.line << ":" << c.at.byte;
    EXPECT_EQ(refusal, c.refusal) << c.at.line << ":" << c.at.byte;
  }
  TextSpan span;
  std::string refusal;
  ASSERT_TRUE(PrepareRename(*index, InWord(kPump, "Off", 0), span, refusal));
  // The span handed back is the whole word under the cursor.
  EXPECT_EQ(span, WordSpan(kPump, "Off", 0));
}

TEST(RenameTest, NoRenameInATextReadOnlyInPart) {
  const char text[] =
      "{\n  A { Go A {} }\n  B : Missing {}\n  A { Go A {} }\n}\n";
  const auto index = IndexDocument(text);
  std::vector<TextEdit> edits;
  std::string refusal;
  EXPECT_FALSE(Rename(*index, InWord(text, "A", 0), "Z", edits, refusal));
  // The index's own refusal about the undefined superstate is quoted in the rename's refusal.
  EXPECT_NE(refusal.find("'Missing' not defined"), std::string::npos)
      << refusal;
  // A target fsmgen refuses at the end still leaves the whole text read.
  const char late[] = "{\n  A { Go Nowhere {} }\n}\n";
  const auto lateIndex = IndexDocument(late);
  // Status 1 is a refusal, yet the state list was read to its closing brace, so renaming is still
  // allowed.
  EXPECT_EQ(lateIndex->status, 1);
  EXPECT_TRUE(
      Rename(*lateIndex, InWord(late, "Go", 0), "Leave", edits, refusal))
      << refusal;
}

}  // namespace
