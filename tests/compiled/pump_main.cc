/*
 * Runs a PumpFsm through a fixed event sequence, printing each event's logged actions and the
 * resulting state.
 */
#include "pumpFsm.h"

#define EVENT(event) \
  pump.event();      \
  pump.Report(#event, pump.GetState().StateName())

int main() {
  PumpFsm pump;
  pump.Report("start", pump.GetState().StateName());
  EVENT(Tick);
  EVENT(Start);
  EVENT(Tick);
  EVENT(Start);
  EVENT(Stop);
  EVENT(PowerFail);
  EVENT(Tick);
  EVENT(PowerOn);
  EVENT(Start);
  EVENT(PowerFail);
  return 0;
}
