// fsmgen-test --check: whether a kept suite is still the suite of its
// description, told row by row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The differences of kept from fresh, the suite the description gives now:
// one line for each row that differs, is new or is gone, in the order of
// fresh then kept, and one for the rest of the text when only that
// differs. None when the two are the same.
std::vector<std::string> SuiteDifferences(std::string_view kept,
                                          std::string_view fresh);
