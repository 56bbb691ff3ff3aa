# Writes the linker's dynamic list for the program: every name the window module takes from the
# program or shares with it (the inline functions' statics, the templates' static members), so
# that the program exports those and no more. Rewritten only when the list changed, so that a
# change inside the module relinks nothing else.
#   cmake -DNM=... -DMODULE=window.so -DOUT=window_exports.list -P window_exports.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the dynamic symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(text "{\n")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ ]+" name "${line}")
  if(name)
    string(APPEND text "  \"${name}\";\n")
  endif()
endforeach()
string(APPEND text "};\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
