# Installation and the Debian package.
#
#   cmake --install build --prefix P   puts the game under P/lib/umbra-crate (bin/umbra-crate
#                                      with its asset folders beside bin/), a launcher in P/games,
#                                      and a desktop entry with its icon under P/share.
#   cmake --build build --target deb   builds what the package ships (the game, its shaders,
#                                      font and generated assets; no test, no tool) and then
#                                      umbra-crate_<version>_<arch>.deb for /usr.
#   cd build && cpack -G DEB           the same package from what is built already.
#
# The asset folders are copied from the build's runtime tree, not from the sources: shaders,
# generated assets and the font are installed exactly as the build made and tested them. Only
# the game is installed; the developer tools stay in the build tree.

set(UMBRA_INSTALL_DIR lib/umbra-crate)

install(TARGETS umbra-crate RUNTIME DESTINATION ${UMBRA_INSTALL_DIR}/bin)
install(DIRECTORY ${RUNTIME_ROOT}/shader ${RUNTIME_ROOT}/models ${RUNTIME_ROOT}/textures ${RUNTIME_ROOT}/fonts
    ${RUNTIME_ROOT}/sounds ${RUNTIME_ROOT}/icons
    DESTINATION ${UMBRA_INSTALL_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/umbra-crate.in ${CMAKE_BINARY_DIR}/packaging/umbra-crate @ONLY)
# A game's command goes in games/ (/usr/games in the package), as Debian keeps games.
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/umbra-crate DESTINATION games)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/umbra-crate.desktop DESTINATION share/applications)
install(FILES ${RUNTIME_ROOT}/icons/umbra-crate.png DESTINATION share/icons/hicolor/256x256/apps)

# The manual page, made from the help's rows by tools/helptext and compressed as Debian keeps
# manual pages; and the machine-readable copyright file (packaging/Copyright.cmake).
set(UMBRA_MANUAL_PAGE ${CMAKE_BINARY_DIR}/packaging/umbra-crate.6.gz)
add_custom_command(OUTPUT ${UMBRA_MANUAL_PAGE}
    COMMAND umbra-helptext --man > ${CMAKE_BINARY_DIR}/packaging/umbra-crate.6
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/umbra-crate.6
    DEPENDS umbra-helptext
    COMMENT "Making the manual page umbra-crate.6")
set(UMBRA_COPYRIGHT ${CMAKE_BINARY_DIR}/packaging/copyright)
add_custom_command(OUTPUT ${UMBRA_COPYRIGHT}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/copyright.in
        -DLICENCE=${CMAKE_CURRENT_LIST_DIR}/game-licence.txt -DFONT_LICENCE=${FONT_LICENCE}
        -DOUTPUT=${UMBRA_COPYRIGHT} -P ${CMAKE_CURRENT_LIST_DIR}/Copyright.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_CURRENT_LIST_DIR}/game-licence.txt
        ${CMAKE_CURRENT_LIST_DIR}/Copyright.cmake ${FONT_LICENCE}
    COMMENT "Writing the package's copyright file")
# The changelog of a package built from its own sources, in Debian's format.
set(UMBRA_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${UMBRA_CHANGELOG}
    COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${UMBRA_CHANGELOG}
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
    COMMENT "Compressing the package's changelog")
add_custom_target(package_documents ALL DEPENDS ${UMBRA_MANUAL_PAGE} ${UMBRA_COPYRIGHT} ${UMBRA_CHANGELOG})
install(FILES ${UMBRA_MANUAL_PAGE} DESTINATION share/man/man6)
install(FILES ${UMBRA_COPYRIGHT} ${UMBRA_CHANGELOG} DESTINATION share/doc/umbra-crate)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME umbra-crate)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Umbra Crate developers")
set(CPACK_PACKAGE_CONTACT "Umbra Crate developers <developers@umbra-crate.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D stealth game on a night island")
set(CPACK_PACKAGE_DESCRIPTION "Steer a crate across an island at night without being caught in the
cones of light of the eyes that hang from the trees. Collect ten coins,
some of them only reachable from moving platforms, and reach the boat
that then shows up on the beach. Needs OpenGL 3.3.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The dependencies are read from the libraries the game links (dpkg-shlibdeps), so they are
# the runtime packages, never the -dev packages the build used. The font is shipped.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Installing and packaging build nothing themselves (by default they would build everything,
# every test and tool included, which takes half an hour on a small machine); the deb target
# builds exactly what the package ships first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(deb
    COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Building the Debian package"
    VERBATIM)
add_dependencies(deb umbra-crate package_documents)
