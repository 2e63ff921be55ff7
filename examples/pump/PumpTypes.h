// What the pump's context keeps track of: the valve, the motor, and how
// long the motor has run since the timer was last reset.
#pragma once

enum class Valve { Closed, Open };
enum class Motor { Stopped, Running };

struct PumpStatus {
  Valve valve = Valve::Closed;
  Motor motor = Motor::Stopped;
  int runTicks = 0;
};

inline const char* Describe(Valve valve) {
  return valve == Valve::Open ? "open" : "closed";
}

inline const char* Describe(Motor motor) {
  return motor == Motor::Running ? "running" : "stopped";
}
