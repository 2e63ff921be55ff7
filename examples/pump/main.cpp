// Drives the pump through a run, a power failure and a restart, printing
// the actions of each event and the state and status after it. The order
// shows how the generated code runs actions: a new machine runs no entry
// action; a transition into another state runs the target's entry actions,
// then its own actions, then the exit action of the state it leaves; a
// stay transition (Tick in Running) runs its actions and the exit action.
#include <cstdio>
#include <initializer_list>

#include "pumpFsm.h"

namespace {

struct Step {
  const char* event;
  void (PumpFsm::*fire)();
};

void Show(const PumpFsm& pump) {
  const PumpStatus& status = pump.Status();
  std::printf("  -> %s (valve %s, motor %s, run ticks %d)\n",
              pump.GetState().StateName(), Describe(status.valve),
              Describe(status.motor), status.runTicks);
}

}  // namespace

int main() {
  PumpFsm pump;
  std::printf("new pump\n");
  Show(pump);
  for (const Step& step : {Step{"Start", &PumpFsm::Start},
                           Step{"Tick", &PumpFsm::Tick},
                           Step{"Stop", &PumpFsm::Stop},
                           Step{"Stop", &PumpFsm::Stop},  // ignored in Idle
                           Step{"Start", &PumpFsm::Start},
                           Step{"PowerFail", &PumpFsm::PowerFail},
                           Step{"Start", &PumpFsm::Start},  // ignored in Off
                           Step{"PowerOn", &PumpFsm::PowerOn}}) {
    std::printf("%s\n", step.event);
    (pump.*step.fire)();
    Show(pump);
  }
  return 0;
}
