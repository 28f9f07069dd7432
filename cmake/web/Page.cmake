# The game as a page in build/web/site: index.html, kelvora.js, kelvora.wasm and kelvora.data
# (share/kelvora and the interface fonts, preloaded into the browser's file system at the paths
# the desktop reads). This Emscripten's HTML step fails, so it emits .js beside our own page.
set(web_page "${CMAKE_SOURCE_DIR}/app/kelvora/web")
file(GLOB kelvora_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/kelvora/*.cpp")
set(kelvora_fonts /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
                  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
set(kelvora_share "${CMAKE_BINARY_DIR}/share/kelvora")
# main hands the frame loop to the browser by unwinding its stack without returning; compiled
# without exception handling, its frames run no destructor on the way, so the game it set up
# stays alive. The frames themselves catch what the game throws (engine/platform/web/RunLoop.cpp).
set_source_files_properties(${kelvora_sources} PROPERTIES COMPILE_OPTIONS -fignore-exceptions)

function(kelvora_page target site)
  add_executable(${target} ${kelvora_sources} ${ARGN})
  target_link_libraries(${target} PRIVATE kelvora_content)
  kelvora_warnings(${target})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME kelvora SUFFIX .js RUNTIME_OUTPUT_DIRECTORY "${site}"
                        LINK_DEPENDS "${web_page}/pre.js;${CMAKE_SOURCE_DIR}/engine/prefs/web/Storage.js")
  target_link_options(${target} PRIVATE "SHELL:--preload-file ${kelvora_share}@/share/kelvora"
                      "SHELL:--pre-js ${web_page}/pre.js"
                      # the engine's fetch glue hands answers over through the heap
                      "-sEXPORTED_FUNCTIONS=_main,_malloc,_free")
  foreach(font ${kelvora_fonts})
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${font}@${font}")
  endforeach()
  configure_file("${web_page}/index.html" "${site}/index.html" COPYONLY)  # copied again when it changes
endfunction()

kelvora_page(kelvora "${CMAKE_BINARY_DIR}/site")
# The browser test's page: the same game with a read-only view of what is on screen for the
# test to aim its taps (tests/web).
kelvora_page(kelvora-test-page "${CMAKE_BINARY_DIR}/site-test" "${web_page}/TestHooks.cpp")
target_compile_definitions(kelvora-test-page PRIVATE KELVORA_TEST_HOOKS)
