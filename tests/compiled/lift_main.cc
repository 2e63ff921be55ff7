/*
 * Runs a Lift through a fixed event sequence, printing each event's logged actions and the state
 * it leaves.
 */
#include "lift.h"

#define EVENT(event) \
  lift.event();      \
  lift.Report(#event, lift.GetState().StateName())

int main() {
  Lift lift;
  lift.Report("start", lift.GetState().StateName());
  EVENT(CallUp);
  EVENT(Call);
  EVENT(Tick);
  EVENT(Arrive);
  EVENT(Alarm);
  EVENT(CallDown);
  EVENT(Call);
  EVENT(Alarm);
  EVENT(Call);
  EVENT(Reset);
  EVENT(Tick);
  return 0;
}
