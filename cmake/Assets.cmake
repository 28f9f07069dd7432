# The asset step. The game reads share/kelvora beside its executable (the build folder's here,
# the prefix's once installed), never the source tree: the tables, sounds and licences are
# copied there and the pictures the game draws are packed from the npm art package, which only
# this step needs. Each output is remade only when its inputs change.
set(KELVORA_SHARE_DIR "${CMAKE_BINARY_DIR}/share/kelvora")
set(assets_src "${CMAKE_SOURCE_DIR}/assets")

file(GLOB_RECURSE copied RELATIVE "${assets_src}" CONFIGURE_DEPENDS
     "${assets_src}/GameData/*.json" "${assets_src}/Sounds/*.wav" "${assets_src}/licenses/*")
list(APPEND copied config.json CREDITS.md)
set(asset_outputs)
foreach(file ${copied})
  add_custom_command(OUTPUT "${KELVORA_SHARE_DIR}/${file}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${assets_src}/${file}" "${KELVORA_SHARE_DIR}/${file}"
                     DEPENDS "${assets_src}/${file}" VERBATIM)
  list(APPEND asset_outputs "${KELVORA_SHARE_DIR}/${file}")
endforeach()

# The browser build runs the desktop build's packer (scripts/build web makes it first).
set(KELVORA_HOST_TOOLS "" CACHE PATH "Where the desktop build's kelvora-pack is (the web build)")
set(packer kelvora-pack)
if(EMSCRIPTEN)
  set(packer "${KELVORA_HOST_TOOLS}/kelvora-pack")
endif()

# npm rewrites its lock file inside node_modules whenever the installed packages change.
set(npm_installed "${CMAKE_SOURCE_DIR}/node_modules/.package-lock.json")
add_custom_command(OUTPUT "${KELVORA_SHARE_DIR}/art/index.json" "${KELVORA_SHARE_DIR}/art/pictures.pack"
                   COMMAND ${packer} "${assets_src}/emoji-art.json" "${CMAKE_SOURCE_DIR}/node_modules"
                           "${assets_src}/GameData/modelList.json" "${KELVORA_SHARE_DIR}/art"
                   DEPENDS ${packer} "${assets_src}/emoji-art.json" "${assets_src}/GameData/modelList.json"
                           "${npm_installed}"
                   COMMENT "Packing the art" VERBATIM)
list(APPEND asset_outputs "${KELVORA_SHARE_DIR}/art/index.json")

add_custom_target(kelvora_assets ALL DEPENDS ${asset_outputs})
add_dependencies(kelvora kelvora_assets)
if(EMSCRIPTEN)
  # The pages carry the assets in their preloaded data: a changed one links them again.
  add_dependencies(kelvora-test-page kelvora_assets)
  set_property(TARGET kelvora kelvora-test-page APPEND PROPERTY LINK_DEPENDS ${asset_outputs})
  return()  # a page has no desktop icon
endif()

# The desktop icon in the usual sizes, from the package's star-struck face.
set(icon_picture "${CMAKE_SOURCE_DIR}/node_modules/@lobehub/fluent-emoji-3d/assets/1f929.webp")
set(KELVORA_ICON_SIZES 48 64 128 256)
foreach(side ${KELVORA_ICON_SIZES})
  set(icon "${CMAKE_BINARY_DIR}/icons/${side}/kelvora.png")
  add_custom_command(OUTPUT "${icon}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${side}"
                     COMMAND kelvora-pack --icon "${icon_picture}" ${side} "${icon}"
                     DEPENDS kelvora-pack "${npm_installed}" VERBATIM)
  list(APPEND icon_outputs "${icon}")
endforeach()
add_custom_target(kelvora_icons ALL DEPENDS ${icon_outputs})
