# Project-wide warnings; our own targets call kelvora_warnings(). The CI presets make them errors.
option(KELVORA_WERROR "Treat compiler warnings as errors" OFF)

function(kelvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(KELVORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
