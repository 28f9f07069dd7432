# Project-wide warnings; our own targets call kelvora_warnings().
function(kelvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
endfunction()
