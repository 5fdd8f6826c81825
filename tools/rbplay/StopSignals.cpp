#include "tools/rbplay/StopSignals.h"

#include <signal.h>

#include <initializer_list>

namespace rbplay {
namespace {

volatile sig_atomic_t g_stopSignalled = 0;

void OnStopSignal(int) { g_stopSignalled = 1; }

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the copy of the game folder goes on
  for (const int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

bool StopSignalled() { return g_stopSignalled != 0; }

}  // namespace rbplay
