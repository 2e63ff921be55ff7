/*
 * Declares LampControl, whose three methods each print one word: on, off or blink.
 */
#pragma once
#include <cstdio>

class LampControl {
 public:
  void TurnOn() { std::puts("on"); }
  void TurnOff() { std::puts("off"); }
  void Blink() { std::puts("blink"); }
};
