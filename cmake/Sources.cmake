# One library per layer folder: kelvora_library(kelvora_engine engine). It takes every source
# below the folder, so adding a file needs no CMake edit. Its include root shows that folder
# alone (a link in the build tree), so "engine/..." resolves for the layer and everything that
# links it, while a layer including one above it fails to compile.
function(kelvora_library name folder)
  set(src "${CMAKE_SOURCE_DIR}/${folder}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${src}/*.cpp")
  add_library(${name} STATIC ${srcs})
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${src}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${name} PUBLIC "${root}")
  kelvora_warnings(${name})
endfunction()
