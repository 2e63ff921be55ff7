/*
 * Switches a Runs machine, ticks it, switches it again and exits 0.
 */
#include "runs.h"

int main() {
  Runs machine;
  machine.Switch();
  machine.Tick();
  machine.Switch();
  return 0;
}
