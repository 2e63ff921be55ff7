#include <cstdio>

#include "lamp.h"

int main() {
  Lamp lamp;
  lamp.Switch();
  lamp.Switch();
  lamp.Switch();
  std::printf("%s\n", lamp.GetState().StateName());
}
