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
// one. Rows that lead out of the strongly connected part of the machine
// the walk is in, which it can never come back to, wait until that part
// has no other row left; the walk ends when no state it can reach has a
// row untaken, or when its searches for a way on have looked at 16 states
// for each row (and 100,000 more). rows come grouped by their state.
Tour GreedyTour(const std::vector<TransitionRow>& rows, const Name* initial);
