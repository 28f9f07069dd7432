if(EMSCRIPTEN)
  return()  # the page is served from the build folder (scripts/play --web)
endif()
# cmake --install puts the game, the player's and the designer's tools, the packed assets and
# the desktop files under the prefix; the game finds share/kelvora from its bin/ folder.
include(GNUInstallDirs)
install(TARGETS kelvora kelvora-sim kelvora-content RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${KELVORA_SHARE_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/kelvora")
install(FILES packaging/io.kelvora.Kelvora.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file(packaging/io.kelvora.Kelvora.metainfo.xml "${CMAKE_BINARY_DIR}/packaging/io.kelvora.Kelvora.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/io.kelvora.Kelvora.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(side ${KELVORA_ICON_SIZES})
  install(FILES "${CMAKE_BINARY_DIR}/icons/${side}/kelvora.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps")
endforeach()

# cpack -G DEB: the runtime libraries come from dpkg-shlibdeps, but for libcurl, which the
# game loads at its first request and dpkg-shlibdeps cannot see; the fonts are Debian's.
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "Kelvora")
set(CPACK_PACKAGE_CONTACT "Kelvora developers <dev@kelvora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D puzzle game: tap toys into the tray, three of a kind merge")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.88), fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-comfortaa, libgl1-mesa-dri")
include(CPack)
