/*
 * Checks that the description digest ignores layout, comments, header items and the version, yet
 * changes with each part of a pump description's meaning. DigestOf runs a description through the
 * reader and digests the model it leaves.
 */
#include "traces/description_digest.h"

#include <gtest/gtest.h>

#include <string>

#include "base/input_file.h"
#include "reader/reader.h"

namespace {

// The digest of a description, or "refused".
std::string DigestOf(const std::string& text) {
  FILE* in = OpenText(text);
  RunSettings settings;
  const int status = RunDescription(in, settings);
  std::fclose(in);
  // A refused description yields a string that can never equal a 16-digit digest.
  return status == 0 ? DescriptionDigest() : "refused";
}

const char kPump[] =
    "FSMName PumpFsm\nContext PumpControl\nInitial Idle\nHeader P.h\n"
    "Version 1.4\n{\n  (Powered)\n  {\n    PowerFail Off {}\n  }\n"
    "  Idle : Powered\n  < ResetTimer\n  {\n    Start Running { OpenValve "
    "StartMotor }\n  }\n  Running : Powered\n  > StopMotor\n  {\n    Stop "
    "Idle CloseValve\n  }\n  Off\n  {\n    PowerOn Idle {}\n  }\n}\n";

TEST(DescriptionDigest, KeepsToTheMeaning) {
  const std::string pump = DigestOf(kPump);
  ASSERT_EQ(pump.size(), 16u);
  // Layout, comments, the Header items and the version do not count.
  std::string same = kPump;
  // The 22 replaced characters are exactly "Header P.h\nVersion 1.4"; the next replace swaps four
  // leading spaces for a tab.
  same.replace(same.find("Header P.h\nVersion 1.4"), 22,
               "// a comment\nVersion 2");
  same.replace(same.find("    Stop Idle"), 4, "\t");
  EXPECT_EQ(DigestOf(same), pump);
  // Every part of the meaning does.
  for (const auto& [from, to] :
       {std::pair<const char*, const char*>{"Initial Idle", "Initial Off"},
        {"Context PumpControl", "Context Other"},
        {"OpenValve StartMotor", "StartMotor OpenValve"},
        {"> StopMotor", "> StopPump"},
        {"< ResetTimer", "< ResetClock"},
        {"Stop Idle CloseValve", "Stop Off CloseValve"},
        {"Off\n  {", "Off : Powered\n  {"}}) {
    // Each edit starts from a fresh copy, so one change is tested at a time; the last one puts Off
    // inside Powered.
    std::string changed = kPump;
    changed.replace(changed.find(from), std::string(from).size(), to);
    EXPECT_NE(DigestOf(changed), pump) << from << " -> " << to;
  }
}

}  // namespace
