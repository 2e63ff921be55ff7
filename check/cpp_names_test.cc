// What C++ makes of a name, for every kind of trouble and for names that
// only come close to one.
#include "check/cpp_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CppNames, EachTroubleAndItsNearMisses) {
  const struct {
    const char* name;
    NameTrouble trouble;
  } cases[] = {
      {"Idle", NameTrouble::kNone},
      {"", NameTrouble::kNone},
      {"a.b", NameTrouble::kHoldsDot},
      {"class", NameTrouble::kKeyword},
      {"reinterpret_cast", NameTrouble::kKeyword},  // the longest keyword
      {"reinterpret_casts", NameTrouble::kNone},
      {"Class", NameTrouble::kNone},
      {"and", NameTrouble::kAlternativeToken},
      {"nullptr", NameTrouble::kLaterKeyword},
      {"NULL", NameTrouble::kStddefMacro},
      {"offsetof", NameTrouble::kStddefMacro},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IdentifierTrouble(c.name), c.trouble) << c.name;
}

TEST(CppNames, OnlyATroubleHasAText) {
  EXPECT_STREQ(TroubleText(NameTrouble::kNone), "");
  for (NameTrouble trouble :
       {NameTrouble::kHoldsDot, NameTrouble::kKeyword,
        NameTrouble::kAlternativeToken, NameTrouble::kLaterKeyword,
        NameTrouble::kStddefMacro})
    EXPECT_NE(std::string(TroubleText(trouble)), "");
}

}  // namespace
