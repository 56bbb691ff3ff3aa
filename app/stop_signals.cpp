#include "app/stop_signals.h"

#include <signal.h>

#include "platform/log/log.h"

namespace sniper {

namespace {

// What a signal handler may touch: one lock-free flag, written only by the handler.
volatile sig_atomic_t gRequested = 0;
struct sigaction gOldInt, gOldTerm;

void onStopSignal(int signal) {
  if (gRequested != 0) {
    // Asked twice: the player means it. Let the default action end the process, once the log
    // has written what it holds back.
    platform::Log::flushAllAtExit();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  gRequested = signal;
}

}  // namespace

StopSignals::StopSignals() {
  gRequested = 0;
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &gOldInt);
  ::sigaction(SIGTERM, &action, &gOldTerm);
}

StopSignals::~StopSignals() {
  ::sigaction(SIGINT, &gOldInt, nullptr);
  ::sigaction(SIGTERM, &gOldTerm, nullptr);
  gRequested = 0;
}

int StopSignals::requested() { return gRequested; }

const char* StopSignals::name(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace sniper
