/*
 * Declares BeaconControl, whose two methods print flash and stop respectively.
 */
#pragma once
#include <cstdio>

class BeaconControl {
 public:
  void Flash() { std::puts("flash"); }
  void Stop() { std::puts("stop"); }
};
