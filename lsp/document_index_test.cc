#include "lsp/document_index.h"

#include <gtest/gtest.h>

namespace {

const char kPump[] =
    "FSMName Pump\n"
    "Initial Idle\n"
    "{\n"
    "  (Running) > stopMotor { Stop Idle {} }\n"
    "  Idle { Start Pumping startMotor }\n"
    "  Pumping : Running < beep { Tick * count }\n"
    "  Idle Reset Idle clear\n"
    "}\n";

TEST(DocumentIndexTest, RolesOfTheTokens) {
  const auto index = IndexDocument(kPump);
  ASSERT_EQ(index->status, 0) << index->refusal;
  struct Case {
    TextPoint at;
    TokenRole role;
  };
  const Case cases[] = {
      {{0, 9}, TokenRole::kMachineName},  {{1, 8}, TokenRole::kInitialName},
      {{3, 4}, TokenRole::kHead},         {{3, 14}, TokenRole::kExitAction},
      {{3, 26}, TokenRole::kEvent},       {{3, 31}, TokenRole::kTarget},
      {{5, 34}, TokenRole::kStay},        {{5, 13}, TokenRole::kSuperstateRef},
      {{5, 25}, TokenRole::kEntryAction}, {{5, 39}, TokenRole::kAction},
      {{6, 2}, TokenRole::kHead},         {{6, 18}, TokenRole::kAction},
  };
  for (const Case& c : cases) {
    const int token = index->TokenAt(c.at);
    ASSERT_GE(token, 0) << c.at.line << ":" << c.at.byte;
    EXPECT_EQ(index->tokens[token].role, c.role)
        << c.at.line << ":" << c.at.byte << " " << index->TokenText(token);
  }
  const int idle = index->FindSymbol(SymbolKind::kState, "Idle");
  ASSERT_GE(idle, 0);
  ASSERT_GE(index->symbols[idle].state, 0);
  EXPECT_EQ(index->states[index->symbols[idle].state].heads.size(), 2u);
}

}  // namespace
