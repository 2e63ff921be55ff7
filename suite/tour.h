// The tour of a suite: one walk from the initial state that takes every
// transition row it can reach.
#pragma once

#include <cstddef>
#include <vector>

#include "suite/suite_rows.h"

struct Tour {
  std::vector<size_t> steps;      // the rows taken, in order
  std::vector<size_t> unreached;  // the rows never taken, in row order
};

// A greedy cover: from where the walk stands it takes a row not taken yet
// when there is one, else the shortest way to the nearest state that has
// one (the first such way in row order). Rows that lead out of the
// strongly connected part of the machine the walk is in, which it can
// never come back to, wait until that part has no other row left; the
// walk ends when no state it can reach has a row untaken, or when it has
// done 64 steps of work for each row (and a million more), which only a
// long cycle with shortcuts needs. Its work is about the rows times the
// longest way between two states. rows come grouped by their state.
Tour GreedyTour(const std::vector<TransitionRow>& rows, const Name* initial);
