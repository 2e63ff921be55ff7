// The pump's description, which the targets of the trace format and of
// the coverage reader read their inputs against.
#pragma once

#include <cstdio>

#include "base/input_file.h"
#include "reader/reader.h"

inline constexpr char kPump[] =
    "FSMName PumpFsm\nContext PumpControl\nInitial Idle\n{\n  (Powered)\n"
    "  {\n    PowerFail Off {}\n  }\n  Idle : Powered\n  {\n    Start Running"
    " { OpenValve StartMotor }\n    Tick * {}\n  }\n  Running : Powered\n"
    "  > StopMotor\n  {\n    Stop Idle CloseValve\n    Tick * CountRun\n  }\n"
    "  Off\n  {\n    PowerOn Idle {}\n  }\n}\n";

// Reads the pump, printing nothing; false when it is refused.
inline bool ReadPump() {
  FILE* in = OpenText(kPump);
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  const bool read = RunDescription(in, settings) == 0;
  std::fclose(in);
  return read;
}
