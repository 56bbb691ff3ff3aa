// The names of the program the engine runs, as its folders, files and environment variables
// carry them. The engine names no program of its own: the program hands these in wherever a
// folder is resolved or a file is named after it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct ProductNames {
  // The folder kept under the desktop's data and state folders ($XDG_DATA_HOME/<folder>), and
  // the stem of the names made from it: "<folder>-data" and "<folder>-state" when there is no
  // home folder, "<folder>.lock" in the data folder.
  std::string_view folder;
  // The prefix of the environment variables <envPrefix>_DATA_DIR and <envPrefix>_ASSETS_DIR.
  std::string_view envPrefix;

  // "<folder><suffix>", for the names made from the folder.
  std::string folderWith(std::string_view suffix) const {
    std::string name(folder);
    name += suffix;
    return name;
  }
};

}  // namespace platform
