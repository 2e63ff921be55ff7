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

// A greedy cover: from where the walk stands it takes a row not taken
// yet when there is one, else the shortest way to the nearest state that
// has one; it ends when no state it can reach has one. rows come grouped
// by their state.
Tour GreedyTour(const std::vector<TransitionRow>& rows, const Name* initial);
