# Writes the commit the program is built from into OUT, and only when it changed, so that a
# build with nothing new relinks nothing. Run at every build by the build_commit target.
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --always --dirty --abbrev=12
                  OUTPUT_VARIABLE described RESULT_VARIABLE failed ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed AND described)
    set(commit "${described}")
  endif()
endif()
set(text "// Written at build time: the commit the program was built from.\n#include \"app/build_info.h\"\n\nnamespace sniper {\nconst char* const kBuildCommit = \"${commit}\";\n}\n")
include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)
write_if_changed(${OUT} "${text}")
