// The context of the trace sinks' benchmark: an action that does nothing
// the compiler can drop.
#pragma once

class BenchContext {
 public:
  void Step() { ++steps; }
  volatile unsigned long steps = 0;
};
