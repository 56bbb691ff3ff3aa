# For the scripts a build runs (cmake -P): writes a generated file only when its text changed,
# so that a build with nothing new recompiles and relinks nothing.
function(write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT "${old}" STREQUAL "${content}")
    file(WRITE ${file} "${content}")
  endif()
endfunction()
