// The pump example's run (examples/pump/main.cpp) through the trace wrapper.
#include "pumpFsmTrace.h"
#include "sink_runner.h"

struct DrivePump {
  template <class Machine>
  static void Run(Machine& pump, bool plant) {
    pump.Start();
    pump.Tick();
    pump.Stop();
    pump.Stop();  // ignored in Idle
    pump.Start();
    if (plant) pump.SetState(PumpFsm::OffState);  // step 6 starts in Off
    pump.PowerFail();
    pump.Start();  // ignored in Off
    pump.PowerOn();
  }
};

int main(int argc, char** argv) {
  return sink_runner::Run<TracedPumpFsm, DrivePump>(argc, argv);
}
