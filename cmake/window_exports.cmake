# Writes the linker's dynamic list for the program: every name the window module takes from the
# program or shares with it (the inline functions' statics, the templates' static members), so
# that the program exports those and no more. Beside it, a linker script that asks for each name
# the module takes from the program, so that the parts of the C++ runtime that only the window
# uses are linked into the program too. Each file is rewritten only when it changed, so that a
# change inside the module relinks nothing else.
#   cmake -DNM=... -DMODULE=window.so -DOUT=window_exports.list -DIMPORTS=window_imports.ld
#         -P window_exports.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the dynamic symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(text "{\n")
set(imports "EXTERN(\n")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ ]+" name "${line}")
  if(name)
    string(APPEND text "  \"${name}\";\n")
  endif()
  # A versioned name comes from a library the module itself links, not from the program.
  if(line MATCHES "^([^ @]+) [Uw] ")
    string(APPEND imports "  ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(APPEND text "};\n")
string(APPEND imports ")\n")

include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)
write_if_changed(${OUT} "${text}")
write_if_changed(${IMPORTS} "${imports}")
