// Replay files: what a recorded run needs to be played again exactly, and the checkpoints that
// tell whether it was.
//
// A text file, one record a line, fields separated by tabs (tabs, line breaks and backslashes
// inside a field are written \t, \n, \\):
//   sniper-replay  1                      the format, first
//   version  0.1.0 / commit  abc123       the program that recorded it
//   seed  42 / scene  NAME / autoplay  0|1 / mission  -1|N / every  60    how the run was
//                                         started, and how often (in frames) the game's
//                                         state is checked
//   pref  KEY  int|string  VALUE          the stored preferences the run started from
//   setting  KEY  int|string  VALUE       the player's settings it was played with
//   in  FRAME EVENT...                    one input-script line (app/input_script.h)
//   dt  FRAME  SECONDS                    a frame's length when it was not 1/60 s (window runs)
//   state  FRAME  NAME  VALUE             a value of the game's state that changed since the
//   gone  FRAME  NAME                     last checkpoint, or that went away
//   hash  FRAME  HEX                      a checkpoint: the hash of the whole state
//   end  FRAME  HEX                       the last frame and its state's hash, last
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace sniper {

struct ReplayCheckpoint {
  std::int64_t frame = 0;
  std::uint64_t hash = 0;
  // Values set since the previous checkpoint; nothing for a value that went away.
  std::vector<std::pair<std::string, std::optional<std::string>>> changes;
};

struct ReplayFile {
  std::string version;
  std::string commit;
  std::uint64_t seed = 1;
  std::string scene;
  bool autoplay = false;
  int mission = -1;
  int every = 60;
  std::vector<platform::PrefStore::Entry> prefs;
  std::vector<platform::PrefStore::Entry> settings;  // as the settings file holds them
  std::string inputScript;                           // the "in" lines, as an input script
  std::map<std::int64_t, double> frameSeconds;       // frames that were not 1/60 s long
  std::vector<ReplayCheckpoint> checkpoints;         // in frame order; the last is the end
  std::int64_t endFrame = 0;
};

// Reads and checks a replay file. On failure returns nothing and sets `error` to
// "FILE:LINE: what" (or "FILE: what"), one line.
std::optional<ReplayFile> readReplayFile(const std::string& path, std::string& error);
std::optional<ReplayFile> parseReplay(const std::string& text, const std::string& name,
                                      std::string& error);

// A field as the file writes it, and back.
std::string escapeField(const std::string& text);
std::string unescapeField(const std::string& text);

}  // namespace sniper
