// The ring-buffer sink allocates nothing: built with -fno-exceptions and
// -fno-rtti, this program counts every operator new while the traced pump
// is made, fires events (more than the ring keeps) and dumps the ring.
// Exits 0 when nothing was allocated and the dump holds the last events.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "pumpFsmTrace.h"

namespace {

unsigned long allocations = 0;

char dump[4096];
unsigned dumped = 0;

void Keep(const char* text, unsigned size, void*) {
  if (dumped + size < sizeof dump) {
    std::memcpy(dump + dumped, text, size);
    dumped += size;
  }
}

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == 0) std::abort();
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main() {
  TracedPumpFsm<fsmgen_trace::Ring<4> > pump;
  for (int i = 0; i < 3; ++i) {
    pump.Start();
    pump.Tick();
    pump.Stop();
  }
  pump.FsmgenTraceSink().Dump(Keep, 0);
  dump[dumped] = '\0';
  // 9 events, the last 4 kept: Stop, Start, Tick, Stop (events 1, 3, 2, 1).
  const char* const want =
      "fsmgen-ring 1 PumpFsm %s 5\n6 1 0 2\n7 3 2 0\n8 2 0 0\n9 1 0 2\n";
  const char* digest = pump.FsmgenTraceMachine().digest;
  char expected[256];
  std::snprintf(expected, sizeof expected, want, digest);
  if (allocations != 0) {
    std::printf("%lu allocations\n", allocations);
    return 1;
  }
  if (std::strcmp(dump, expected) != 0) {
    std::printf("dump:\n%sexpected:\n%s", dump, expected);
    return 1;
  }
  return 0;
}
