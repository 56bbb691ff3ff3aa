// SIGINT and SIGTERM as a request to end a run cleanly: the run finishes the frame it is in,
// prints its summary and lets the engine write the store, instead of dying mid-frame with no
// summary. The handlers are installed for the life of the object and the old ones put back
// after; a second signal while one is pending ends the process the usual way.
#pragma once

namespace sniper {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal asked for since the object was made, or 0.
  static int requested();
  // "SIGINT" or "SIGTERM".
  static const char* name(int signal);
};

}  // namespace sniper
