// Puts the turnstile through a push without a coin, two passages and a
// second coin, printing each event, its actions and the state after it.
#include <cstdio>

#include "turnstile.h"

int main() {
  Turnstile turnstile;
  const char* events = "PCPCCP";
  for (const char* event = events; *event != '\0'; ++event) {
    if (*event == 'C') {
      std::puts("Coin");
      turnstile.Coin();
    } else {
      std::puts("Push");
      turnstile.Push();
    }
    std::printf("  -> %s\n", turnstile.GetState().StateName());
  }
  return 0;
}
