// Each refusal of a description carries the kind of the check that made
// it and the name it is about, beside the message fsmgen prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/input_file.h"
#include "base/run.h"
#include "reader/reader.h"

namespace {

// One description body, the kind and names its refusal must carry, and the message text it must
// hold.
struct RefusalCase {
  const char* text;
  Refusal::Kind kind;
  std::vector<std::string> names;
  const char* message;
};

// Both message streams are set to nowhere, so the returned refusal record is the only account of
// what the run refused.
Refusal Refused(const std::string& text) {
  FILE* in = OpenText(text);
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  Refusal refusal;
  RunDescription(in, settings, &refusal);
  std::fclose(in);
  return refusal;
}

TEST(RefusalKinds, EachCheckSaysWhatItRefusedAndWhichName) {
  const std::string head = "FSMName M Context C\n";
  // The third superstate case names S as a target before declaring it a superstate, and it is
  // refused all the same.
  const RefusalCase cases[] = {
      {"{ A { Go } }", Refusal::kSyntaxError, {}, "Line 2:parse error"},
      {"{ B : S { Go B {} } }", Refusal::kUndeclaredSuperstate, {"S"},
       "Line 2: 'S' not defined"},
      {"Initial X { A { Go A {} } }", Refusal::kUndeclaredInitial, {"X"},
       "Line 2: 'X' not defined"},
      {"{ A { Go B {} } }", Refusal::kUndeclaredTarget, {"B"},
       "Line 2: 'B' not defined"},
      {"{ (S) {} S { Go S {} } }", Refusal::kSuperstateAsPlainState, {"S"},
       "Line: 2. 'S' can't be a super state"},
      {"{ (S) {} A { Go S {} } }", Refusal::kSuperstateAsTarget, {"S"},
       "Line: 2. 'S' can't be a super state"},
      {"{ A { Go S {} } (S) {} }", Refusal::kSuperstateAsTarget, {"S"},
       "Line: 2. 'S' can't be a super state"},
      {"Initial S { (S) {} A { Go A {} } }", Refusal::kSuperstateAsInitial,
       {"S"}, "Line: 2. 'S' can't be a super state"},
      {"{ A {} (A) {} }", Refusal::kPlainStateAsSuperstate, {"A"},
       "Line: 2. 'A' can't be a target of a transition."},
      {"{ A {} B : A {} }", Refusal::kPlainStateAsParent, {"A"},
       "Line: 2. 'A' can't be a target of a transition."},
  };
  // Each case must end with status 1, the refused status, and carry its expected kind, names and
  // message.
  for (const RefusalCase& c : cases) {
    const Refusal refusal = Refused(head + c.text + "\n");
    EXPECT_EQ(refusal.kind, c.kind) << c.text;
    EXPECT_EQ(refusal.names, c.names) << c.text;
    EXPECT_EQ(refusal.message, c.message) << c.text;
    EXPECT_EQ(refusal.status, 1) << c.text;
  }
}

TEST(RefusalKinds, ScannerConditionsAndAcceptedRuns) {
  // A 300-character name exceeds the scanner's longest name, so the run ends in the fatal scanner
  // condition with status 2.
  const Refusal tooLong = Refused("FSMName " + std::string(300, 'n') + "\n");
  EXPECT_EQ(tooLong.kind, Refusal::kScannerFatal);
  EXPECT_EQ(tooLong.status, 2);
  // An accepted description leaves the kind at kNone and names no name.
  const Refusal none = Refused("FSMName M Context C { A { Go A {} } }\n");
  EXPECT_EQ(none.kind, Refusal::kNone);
  EXPECT_TRUE(none.names.empty());
}

}  // namespace
