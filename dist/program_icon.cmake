# The program's icon as PNG images, rendered from the SVG at build time; the installation puts
# them into the hicolor theme. The program holds the same images as ready pixels (ARGB words as
# the X window manager takes them), built into lumivo_platform_qt as uncompressed Qt resources
# (:/lumivo/icons/lumivo-<size>.argb): the window shows its icon without decoding or converting
# an image and without the image plugins.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(LUMIVO_ICON_SVG ${CMAKE_SOURCE_DIR}/dist/icons/lumivo.svg)
set(LUMIVO_ICON_SIZES 16 32 48 64 128 256)
# The window's icon goes to the window manager at the sizes of title bars, task lists and window
# switchers, up to 128 pixels as Qt hands over a scalable icon; the 256-pixel image alone would
# be three quarters of the bytes copied whenever a window is created.
set(LUMIVO_WINDOW_ICON_SIZES 16 32 48 64 128)
add_executable(generate_icon_pixels ${CMAKE_SOURCE_DIR}/dist/generate_icon_pixels.cpp)
target_link_libraries(generate_icon_pixels PRIVATE Qt6::Gui)
set(LUMIVO_ICON_PIXELS)
set(LUMIVO_ICON_PNGS)
foreach(size IN LISTS LUMIVO_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/lumivo-${size}.png)
    set(pixels ${CMAKE_BINARY_DIR}/icons/lumivo-${size}.argb)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${LUMIVO_ICON_SVG}
        DEPENDS ${LUMIVO_ICON_SVG}
        VERBATIM)
    list(APPEND LUMIVO_ICON_PNGS ${png})
    if(size IN_LIST LUMIVO_WINDOW_ICON_SIZES)
        add_custom_command(OUTPUT ${pixels}
            COMMAND generate_icon_pixels ${png} ${size} ${pixels}
            DEPENDS ${png} generate_icon_pixels
            VERBATIM)
        list(APPEND LUMIVO_ICON_PIXELS ${pixels})
    endif()
endforeach()
# Every size is installed, also those not built into the program.
add_custom_target(lumivo_icon_images ALL DEPENDS ${LUMIVO_ICON_PNGS})
qt_add_resources(lumivo_platform_qt program_icon
    PREFIX /lumivo/icons
    BASE ${CMAKE_BINARY_DIR}/icons
    FILES ${LUMIVO_ICON_PIXELS}
    OPTIONS --no-compress)
