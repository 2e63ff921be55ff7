/*
 * Implements the Connection machine's actions, each printing one indented line through Say or
 * printf. SendSegment and Deliver number segments from counters kept in the context, which
 * ReleaseBuffers reports and resets.
 */
#include "ConnectionControl.h"

#include <cstdio>

namespace {
void Say(const char* text) { std::printf("    %s\n", text); }
}  // namespace

void ConnectionControl::SendSyn() { Say("send SYN"); }
void ConnectionControl::SendSynAck() { Say("send SYN+ACK"); }
void ConnectionControl::SendAck() { Say("send ACK"); }
void ConnectionControl::SendFin() { Say("send FIN"); }

void ConnectionControl::SendSegment() {
  std::printf("    send segment %d\n", ++segmentsSent);
}

void ConnectionControl::Deliver() {
  std::printf("    deliver segment %d\n", ++segmentsDelivered);
}

void ConnectionControl::ReportReady() { Say("ready for data"); }
void ConnectionControl::ReportReset() { Say("connection reset by peer"); }

void ConnectionControl::ReleaseBuffers() {
  std::printf("    release buffers (%d sent, %d delivered)\n", segmentsSent,
              segmentsDelivered);
  // Zeroed after printing, so a later session numbers its segments from 1 again.
  segmentsSent = segmentsDelivered = 0;
}

void ConnectionControl::StopTimers() { Say("stop timers"); }
