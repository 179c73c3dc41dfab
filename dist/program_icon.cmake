# The program's icon as PNG images, rendered from the SVG at build time and built into
# lumivo_platform_qt as Qt resources (:/lumivo/icons/lumivo-<size>.png). The window shows them
# without the SVG image plugin; the installation puts them into the hicolor theme.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(LUMIVO_ICON_SVG ${CMAKE_SOURCE_DIR}/dist/icons/lumivo.svg)
set(LUMIVO_ICON_SIZES 16 32 48 64 128 256)
set(LUMIVO_ICON_PNGS)
foreach(size IN LISTS LUMIVO_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/lumivo-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${LUMIVO_ICON_SVG}
        DEPENDS ${LUMIVO_ICON_SVG}
        VERBATIM)
    list(APPEND LUMIVO_ICON_PNGS ${png})
endforeach()
qt_add_resources(lumivo_platform_qt program_icon
    PREFIX /lumivo/icons
    BASE ${CMAKE_BINARY_DIR}/icons
    FILES ${LUMIVO_ICON_PNGS})
