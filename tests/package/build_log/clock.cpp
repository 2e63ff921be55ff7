// A file of the target that needs the system's <time.h>, through <ctime>.
#include <ctime>

std::clock_t Started() { return std::clock(); }
