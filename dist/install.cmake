# What `cmake --install` puts under the prefix (GNU install dirs), and the Debian package that
# CPack makes of the same tree (scripts/package.sh).
set(LUMIVO_APP_ID io.github.lumivo.Lumivo)
set(LUMIVO_DIST ${CMAKE_SOURCE_DIR}/dist)

# Manual pages and the changelog go compressed, as Debian's policy asks; -n keeps the name and
# time of the source out of the archive, so that the same sources give the same bytes.
set(LUMIVO_COMPRESSED_DOCS)
function(lumivo_gzip source output)
    add_custom_command(OUTPUT ${output}
                       COMMAND sh -c "gzip -9n -c '${source}' > '${output}'"
                       DEPENDS ${source} VERBATIM)
    set(LUMIVO_COMPRESSED_DOCS ${LUMIVO_COMPRESSED_DOCS} ${output} PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/doc)
foreach(page lumivo.1 lumivo-days.1)
    lumivo_gzip(${LUMIVO_DIST}/man/${page} ${CMAKE_BINARY_DIR}/doc/${page}.gz)
endforeach()
configure_file(${LUMIVO_DIST}/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
lumivo_gzip(${CMAKE_BINARY_DIR}/doc/changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(lumivo_compressed_docs ALL DEPENDS ${LUMIVO_COMPRESSED_DOCS})

install(TARGETS lumivo-days RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Loaded, not linked, by both programs (LUMIVO_INSTALLED_MODULE_DIR): a private module, no SONAME.
install(TARGETS lumivo_icu_locale LIBRARY DESTINATION ${LUMIVO_MODULE_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
if(LUMIVO_BUILD_GUI)
    install(TARGETS lumivo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${LUMIVO_DIST}/${LUMIVO_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${LUMIVO_DIST}/${LUMIVO_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${LUMIVO_DIST}/icons/lumivo.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size IN LISTS LUMIVO_ICON_SIZES)
        install(FILES ${CMAKE_BINARY_DIR}/icons/lumivo-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME lumivo.png)
    endforeach()
    # The installed program reads its help page here (LUMIVO_DATA_FROM_BINDIR).
    install(FILES ${CMAKE_SOURCE_DIR}/app/lumivo.html DESTINATION ${CMAKE_INSTALL_DATADIR}/lumivo)
    install(FILES ${CMAKE_BINARY_DIR}/doc/lumivo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${CMAKE_BINARY_DIR}/doc/lumivo-days.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${LUMIVO_DIST}/bash-completion/lumivo-days
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumivo
        RENAME copyright)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumivo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumivo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count the days of people's lives (Japanese desktop program)")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${LUMIVO_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Lumivo developers <lumivo@users.noreply.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The summary above is the first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lumivo (ルミボ) keeps a table of up to five persons and shows which day of
their life today is, their age, the animal of the twelve-year cycle and the
western zodiac sign; it lists the coming year's anniversaries. The command
lumivo-days gives the same figures to scripts. Licence: MIT.")
# Libraries from the binaries (libqt6widgets6, libicu72, ...); the Japanese font and Qt's own
# Japanese texts are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
