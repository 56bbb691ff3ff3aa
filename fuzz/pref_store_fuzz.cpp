// Arbitrary bytes as the preference file: load() must keep them aside and start from what it
// can trust, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sniper-prefs-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "prefs.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Log log;
  platform::PrefStore store(folder, log);
  store.load();
  store.getInt("cashin");
  store.getString("Selection");
  store.setInt("fuzz", 1);
  store.flush();
  return 0;
}
