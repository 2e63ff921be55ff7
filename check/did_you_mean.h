// The name a user most likely meant where an undeclared one stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The candidate closest to name by edits of one character (an insertion,
// a deletion, a change, or two neighbours swapped), when it is within a
// third of the name's length, rounded up (at least one edit) and no other
// candidate is as close, and some of the name is left; "" otherwise. Case
// counts: a name differing only in case is one or more edits away like any
// other.
std::string ClosestName(std::string_view name,
                        const std::vector<std::string_view>& candidates);

// The edits between a and b as ClosestName counts them.
int EditDistance(std::string_view a, std::string_view b);
