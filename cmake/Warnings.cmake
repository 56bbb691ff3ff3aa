# Warnings are errors-in-waiting: every target of ours gets them through sniper_warnings().
add_library(sniper_warnings INTERFACE)
target_compile_options(sniper_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
  -Wnon-virtual-dtor -Wno-missing-field-initializers
  # g++ 12 reports impossible overlaps inside std::string at -O2 (a known false positive).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
# The same false positives of std::string's copies come back as size warnings when the program
# is optimised at link time, where the string code is inlined across files.
if(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE)
  target_link_options(sniper_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow -Wno-stringop-overread>)
endif()

# On in the debug preset, so that a warning fails the build and the tests (.ci/run).
option(SNIPER_WERROR "Treat warnings of our own targets as errors" OFF)
if(SNIPER_WERROR)
  target_compile_options(sniper_warnings INTERFACE -Werror)
endif()

if(SNIPER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
