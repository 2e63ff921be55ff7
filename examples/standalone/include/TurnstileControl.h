// The context of the Turnstile machine: the actions it calls. Each one
// prints what the turnstile does.
#pragma once

#include <cstdio>

class TurnstileControl {
 public:
  void Unlock() { std::puts("  unlock"); }
  void Lock() { std::puts("  lock"); }
  void Alarm() { std::puts("  alarm"); }
  void ReturnCoin() { std::puts("  return the coin"); }
  void CountPassage() { std::printf("  passages: %d\n", ++passages); }

 private:
  int passages = 0;
};
