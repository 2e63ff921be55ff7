/*
 * Declares the pump's context, whose actions each log their own name when called.
 */
#include "recorder.h"

class PumpControl : public Recorder {
 public:
  ACTION(ResetTimer)
  ACTION(OpenValve)
  ACTION(StartMotor)
  ACTION(CountRun)
  ACTION(StopMotor)
  ACTION(CloseValve)
};
