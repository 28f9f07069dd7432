# Each library folder takes every source below it, so adding a file needs no CMake edit.
function(kelvora_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  kelvora_warnings(${name})
endfunction()
