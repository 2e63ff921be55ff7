// Drives a Connection through two sessions: an active open with data and an
// orderly close, then a passive open that the peer resets.
#include <cstdio>
#include <initializer_list>

#include "connection.h"

namespace {

struct Step {
  const char* event;
  void (Connection::*fire)();
};

void Run(Connection& connection, const char* title,
         std::initializer_list<Step> steps) {
  std::printf("%s\n", title);
  for (const Step& step : steps) {
    std::printf("  %s\n", step.event);
    (connection.*step.fire)();
    std::printf("  -> %s\n", connection.GetState().StateName());
  }
}

}  // namespace

int main() {
  Connection connection;
  std::printf("start in %s\n", connection.GetState().StateName());
  Run(connection, "active open:",
      {{"Send", &Connection::Send},  // not connected: ignored
       {"ActiveOpen", &Connection::ActiveOpen},
       {"Timeout", &Connection::Timeout},
       {"SynAck", &Connection::SynAck},
       {"Send", &Connection::Send},
       {"Data", &Connection::Data},
       {"Ack", &Connection::Ack},
       {"Close", &Connection::Close},
       {"Fin", &Connection::Fin},
       {"Timeout", &Connection::Timeout}});
  Run(connection, "passive open:",
      {{"PassiveOpen", &Connection::PassiveOpen},
       {"Syn", &Connection::Syn},
       {"Ack", &Connection::Ack},
       {"Send", &Connection::Send},
       {"Reset", &Connection::Reset}});
  return 0;
}
