/*
 * Switches a Lamp three times, alarms and clears a Beacon, and prints each one's final state name.
 */
#include <cstdio>

#include "beacon.h"
#include "lamp.h"

int main() {
  Lamp lamp;
  lamp.Switch();
  lamp.Switch();
  lamp.Switch();
  std::printf("%s\n", lamp.GetState().StateName());
  Beacon beacon;
  beacon.Alarm();
  beacon.Clear();
  std::printf("%s\n", beacon.GetState().StateName());
}
