# sniper_library(NAME DEPS...) builds every .cpp under the calling folder into one static
# library, so that a new file never needs an edit to a central list.
function(sniper_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE sniper_warnings PUBLIC ${ARGN})
endfunction()

# sniper_game_folder() adds every .cpp under the calling folder to the one `game` library (see
# the top CMakeLists.txt), so that a new file of a game folder needs no edit either.
function(sniper_game_folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(game PRIVATE ${sources})
endfunction()

# sniper_test(NAME SOURCE_DIR DEPS...) makes one GoogleTest program of every .cpp in a test folder.
function(sniper_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE sniper_warnings GTest::gtest_main GTest::gmock ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # Parameterised cases are named by index: their values print as raw bytes otherwise. The
  # source tree's assets are named for the tests, so that a build outside the source tree
  # (cmake -S . -B elsewhere) tests the same as one inside it.
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT SNIPER_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets)
endfunction()
