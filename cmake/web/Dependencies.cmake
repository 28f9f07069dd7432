# The browser build's libraries, under the same target names as the desktop's. Header-only ones
# come from the installed Debian -dev packages (only their own folders are put on the include
# path, never /usr/include itself); compiled ones from scripts/web-deps' cache; the platform's
# own (GL, audio, requests, storage) are the browser's, through Emscripten.
set(KELVORA_WEB_DEPS "$ENV{HOME}/.cache/kelvora-web" CACHE PATH "Where scripts/web-deps built the libraries")
if(NOT EXISTS "${KELVORA_WEB_DEPS}/current.list")
  message(FATAL_ERROR "No web libraries in ${KELVORA_WEB_DEPS}: run scripts/web-deps first (scripts/build web does)")
endif()
file(STRINGS "${KELVORA_WEB_DEPS}/current.list" web_prefixes)

set(web_headers "${CMAKE_BINARY_DIR}/web-include")
foreach(dir spdlog fmt nlohmann glm stb date)
  file(MAKE_DIRECTORY "${web_headers}")
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()

function(kelvora_web_interface target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
endfunction()

# One compiled library: its archives in link order, found in one of the cache's prefixes.
function(kelvora_web_library target header)
  find_path(dir_${target} ${header} PATHS ${web_prefixes} PATH_SUFFIXES include include/bullet
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(libs)
  foreach(name ${ARGN})
    find_library(lib_${target}_${name} ${name} PATHS ${web_prefixes} PATH_SUFFIXES lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    list(APPEND libs ${lib_${target}_${name}})
  endforeach()
  kelvora_web_interface(${target})
  target_include_directories(${target} INTERFACE "${dir_${target}}")
  target_link_libraries(${target} INTERFACE ${libs})
endfunction()

find_package(Threads REQUIRED)
kelvora_web_interface(fmt::fmt)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${web_headers}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
kelvora_web_interface(spdlog::spdlog)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
kelvora_web_interface(nlohmann_json::nlohmann_json)
target_link_libraries(nlohmann_json::nlohmann_json INTERFACE fmt::fmt)  # the same header folder
kelvora_web_interface(glm::glm)
target_link_libraries(glm::glm INTERFACE fmt::fmt)
set(STB_INCLUDE_DIR "${web_headers}/stb")
set(DATE_INCLUDE_DIR "${web_headers}")

kelvora_web_library(SQLite::SQLite3 sqlite3.h sqlite3)
kelvora_web_library(pugixml::pugixml pugixml.hpp pugixml)
kelvora_web_library(GIF::GIF gif_lib.h gif)
kelvora_web_library(PkgConfig::WEBP webp/decode.h webp)
kelvora_web_library(bullet btBulletDynamicsCommon.h BulletDynamics BulletCollision LinearMath)
set(BULLET_LIBRARIES bullet)
set(BULLET_INCLUDE_DIRS)

# The browser's own: WebGL 2 for GL, its audio through Emscripten's OpenAL, fetch for requests
# (engine/net's web backend), a canvas for the window (engine/platform's web backend).
kelvora_web_interface(OpenGL::GL)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
kelvora_web_interface(OpenAL::OpenAL)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
kelvora_web_interface(CURL::libcurl)
kelvora_web_interface(glfw)
