// The context of the Connection machine: what the connection does when the
// machine calls its actions. Here every action reports itself.
#pragma once

#include <string>

class ConnectionControl {
 public:
  void SendSyn();
  void SendSynAck();
  void SendAck();
  void SendFin();
  void SendSegment();
  void Deliver();
  void ReportReady();
  void ReportReset();
  void ReleaseBuffers();
  void StopTimers();

 protected:
  int segmentsSent = 0;
  int segmentsDelivered = 0;
};
