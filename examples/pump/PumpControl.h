// The context of the PumpFsm machine: the pump's hardware, here a status
// record, and the actions that the machine calls, each of which reports
// itself.
#pragma once

#include <cstdio>

#include "PumpTypes.h"

class PumpControl {
 public:
  void ResetTimer() {
    status.runTicks = 0;
    Report("ResetTimer");
  }
  void OpenValve() {
    status.valve = Valve::Open;
    Report("OpenValve");
  }
  void StartMotor() {
    status.motor = Motor::Running;
    Report("StartMotor");
  }
  void StopMotor() {
    status.motor = Motor::Stopped;
    Report("StopMotor");
  }
  void CloseValve() {
    status.valve = Valve::Closed;
    Report("CloseValve");
  }
  void CountRun() {
    ++status.runTicks;
    Report("CountRun");
  }

  const PumpStatus& Status() const { return status; }

 private:
  static void Report(const char* action) { std::printf("    %s\n", action); }

  PumpStatus status;
};
