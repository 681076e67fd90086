# The installation and its Debian package (`make package`): the program in games/, its assets
# under share/orbfuse/assets (found from games/orbfuse as ../share/orbfuse/assets), a manual
# page made from its --help, a desktop menu entry with icons at the usual sizes, and under
# share/doc/orbfuse the copyright and the Debian changelog.
include(GNUInstallDirs)

set(ORBFUSE_DEB_RELEASE 1)
set(ORBFUSE_DEB_VERSION ${PROJECT_VERSION}-${ORBFUSE_DEB_RELEASE})
set(ORBFUSE_DOC_BUILD ${CMAKE_BINARY_DIR}/doc)

# The manual page from the program's own --help, each time the program is linked; the changelog
# compressed as Debian keeps it, without a name or time stamp inside.
# (A sanitizer build's program would report the leaks of its quick exit.)
add_custom_command(TARGET orbfuse POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orbfuse> -DVERSION=${PROJECT_VERSION}
          -DOUT=${ORBFUSE_DOC_BUILD}/orbfuse.6.gz -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page from orbfuse --help"
  VERBATIM)
file(MAKE_DIRECTORY ${ORBFUSE_DOC_BUILD})
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${ORBFUSE_DOC_BUILD}/changelog.Debian
               @ONLY)
execute_process(COMMAND gzip -9nf ${ORBFUSE_DOC_BUILD}/changelog.Debian RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the Debian changelog")
endif()

install(TARGETS orbfuse RUNTIME DESTINATION games)
# A stripped program also loses the compilers' notes, which nothing reads.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/orbfuse\")
endif()")
# The art descriptions, notes for authors and the desktop's icons stay behind: the game loads
# none of them.
install(DIRECTORY ${ORBFUSE_BUILD_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbfuse/assets
        PATTERN "Art" EXCLUDE PATTERN "README.md" EXCLUDE PATTERN "hicolor" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/orbfuse.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ORBFUSE_BUILD_ASSETS}/Icon/hicolor/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${ORBFUSE_DOC_BUILD}/orbfuse.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${ORBFUSE_DOC_BUILD}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbfuse)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME orbfuse)

# `make package` builds the game alone, then packs; the package must not wait on the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbfuse)
set(CPACK_PACKAGE_VENDOR "Orb Fuse")
set(CPACK_PACKAGE_CONTACT "Orb Fuse maintainers <maintainers@orbfuse.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual physics puzzle game with numbered spheres that fuse")
# The long description under the summary; CPack indents it and marks the empty lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Numbered spheres (2, 4, 8, 16 and so on) drop one at a time into a walled
three-dimensional tray. Drag to aim the waiting sphere and let go to drop it;
two equal spheres that touch fuse into one with twice the number, up to the
top sphere, 4096. The round is lost when the top of the tray is too crowded
for the next sphere.

Fusions raise the score and the level, and new sphere numbers pay coins that
buy tray skins and props in the shop: a bomb that clears the small spheres
and a needle that pops a chosen one. The board is saved on quitting and comes
back at the next start. The interface is in English or Chinese, following the
system's language. Ads are test ads served on the machine itself; nothing
leaves it.

It plays with a mouse or a touch screen in an OpenGL 3.3 window, and runs
headless for scripted play and benchmarks.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY orbfuse)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORBFUSE_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Directories as Debian has them, whatever the umask of the machine that packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The shared-library dependencies are read off the program itself. The window needs an OpenGL
# driver, which the program loads at run time; any font draws the English interface, the
# Chinese one needs a font that covers it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgl1, libgl1-mesa-dri | libgl1-amber-dri, fonts-wqy-microhei")
include(CPack)
