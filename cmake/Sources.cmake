# The browser build's backends: a source in a web/ folder takes the place of the file of the same
# name one folder up (engine/platform/web/Window.cpp for engine/platform/Window.cpp); the
# desktop build leaves every web/ folder out.
function(kelvora_platform_sources var)
  set(kept)
  foreach(file ${${var}})
    get_filename_component(dir "${file}" DIRECTORY)
    get_filename_component(name "${file}" NAME)
    get_filename_component(folder "${dir}" NAME)
    if(folder STREQUAL "web")
      if(EMSCRIPTEN)
        list(APPEND kept "${file}")
      endif()
    elseif(NOT (EMSCRIPTEN AND EXISTS "${dir}/web/${name}"))
      list(APPEND kept "${file}")
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# One library per layer folder: kelvora_library(kelvora_engine engine). It takes every source
# below the folder, so adding a file needs no CMake edit. Its include root shows that folder
# alone (a link in the build tree), so "engine/..." resolves for the layer and everything that
# links it, while a layer including one above it fails to compile.
function(kelvora_library name folder)
  set(src "${CMAKE_SOURCE_DIR}/${folder}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${src}/*.cpp")
  kelvora_platform_sources(srcs)
  add_library(${name} STATIC ${srcs})
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${src}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${name} PUBLIC "${root}")
  kelvora_warnings(${name})
endfunction()
