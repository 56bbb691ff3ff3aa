# Warnings are errors-in-waiting: every target of ours gets them through sniper_warnings().
add_library(sniper_warnings INTERFACE)
target_compile_options(sniper_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
  -Wnon-virtual-dtor -Wno-missing-field-initializers)

if(SNIPER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
