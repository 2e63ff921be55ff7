/*
 * Declares the lift's context: each action, when called, appends its own name to the recorder's
 * log.
 */
#include "recorder.h"

class LiftControl : public Recorder {
 public:
  ACTION(LeaveService)
  ACTION(Siren)
  ACTION(StopDrive)
  ACTION(OpenDoor)
  ACTION(Chime)
  ACTION(DriveUp)
  ACTION(Queue)
  ACTION(DriveDown)
  ACTION(Reverse)
  ACTION(Brake)
  ACTION(Siren2)
  ACTION(ClearAlarm)
  ACTION(LightOn)
  ACTION(Ignore)
};
