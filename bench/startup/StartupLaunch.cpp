// Stamps the clock into STARTUP_NS and replaces itself with the program, so
// that the probe's times count from the start of the process.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rb_startup_launch PROGRAM [ARGS...]\n");
    return 2;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::string stamp =
      std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  setenv("STARTUP_NS", stamp.c_str(), 1);
  execv(argv[1], argv + 1);
  std::perror("rb_startup_launch");
  return 127;
}
