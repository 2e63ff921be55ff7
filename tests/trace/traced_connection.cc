// The connection example's two sessions (examples/connection/main.cpp)
// through the trace wrapper.
#include "connectionTrace.h"
#include "sink_runner.h"

struct DriveConnection {
  template <class Machine>
  static void Run(Machine& connection, bool plant) {
    connection.Send();  // not connected: ignored
    connection.ActiveOpen();
    connection.Timeout();
    connection.SynAck();
    connection.Send();
    connection.Data();
    connection.Ack();
    connection.Close();
    connection.Fin();
    connection.Timeout();
    connection.PassiveOpen();
    connection.Syn();
    connection.Ack();
    if (plant) connection.SetState(Connection::ClosedState);
    connection.Send();  // step 14 starts in Closed
    connection.Reset();
  }
};

int main(int argc, char** argv) {
  return sink_runner::Run<TracedConnection, DriveConnection>(argc, argv);
}
