# Installs the program the freedesktop way: the executable in bin/, its own read-only files in
# share/kelvaro/, and for the desktop the entry, the icon and the AppStream metainfo, all named after
# the program's reverse-domain id. The program finds share/kelvaro/ from its own folder (AppBundle),
# so an installed tree can be moved; only the desktop entry names the prefix it was installed to.
include(GNUInstallDirs)

set(KELVARO_APP_ID net.dovrek.kelvaro)
# The day PROJECT_VERSION was released; change both together.
set(KELVARO_RELEASE_DATE 2026-12-14)

target_compile_definitions(kelvaro_core_objects PUBLIC KELVARO_APP_ID="${KELVARO_APP_ID}")
set(kelvaro_resources ${CMAKE_INSTALL_DATADIR}/kelvaro)
file(RELATIVE_PATH kelvaro_resources_from_bin
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kelvaro)
set_property(SOURCE src/foundation/app_bundle.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    KELVARO_RESOURCES_FROM_BIN="${kelvaro_resources_from_bin}")

# The photo decoder sits beside the program, which starts it from its own folder.
install(TARGETS kelvaro kelvaro-photo-decoder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/translations/en.strings DESTINATION ${kelvaro_resources}/translations)

set(kelvaro_desktop ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop)
install(FILES ${kelvaro_desktop}/${KELVARO_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${kelvaro_desktop}/${KELVARO_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
configure_file(${kelvaro_desktop}/${KELVARO_APP_ID}.metainfo.xml.in
    ${CMAKE_CURRENT_BINARY_DIR}/${KELVARO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KELVARO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop entry starts the installed executable by its full path (a launcher does not see a
# PATH that gained the folder after login), so it is written for the prefix given at install time.
install(CODE "
    set(kelvaro_entry_template [[${kelvaro_desktop}/${KELVARO_APP_ID}.desktop.in]])
    set(KELVARO_APP_ID [[${KELVARO_APP_ID}]])
    set(kelvaro_bindir [[${CMAKE_INSTALL_BINDIR}]])
    set(kelvaro_applications [[${CMAKE_INSTALL_DATADIR}/applications]])
")
install(CODE [[
    # A relative prefix is taken from the folder cmake --install runs in, as for the other files.
    get_filename_component(kelvaro_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    cmake_path(ABSOLUTE_PATH kelvaro_bindir BASE_DIRECTORY "${kelvaro_prefix}" NORMALIZE
        OUTPUT_VARIABLE kelvaro_exe)
    string(APPEND kelvaro_exe "/kelvaro")
    if(kelvaro_exe MATCHES "[\n\r]")
        message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a line break")
    endif()
    # Quoted as the Exec key wants; the backslashes are doubled once more as in every text value.
    string(REPLACE "\\" "\\\\\\\\" KELVARO_EXEC "${kelvaro_exe}")
    foreach(c "\"" "`" "$")
        string(REPLACE "${c}" "\\\\${c}" KELVARO_EXEC "${KELVARO_EXEC}")
    endforeach()
    string(REPLACE "%" "%%" KELVARO_EXEC "${KELVARO_EXEC}")
    set(KELVARO_EXEC "\"${KELVARO_EXEC}\"")
    cmake_path(ABSOLUTE_PATH kelvaro_applications BASE_DIRECTORY "${kelvaro_prefix}" NORMALIZE)
    set(kelvaro_entry "${kelvaro_applications}/${KELVARO_APP_ID}.desktop")
    message(STATUS "Installing: $ENV{DESTDIR}${kelvaro_entry}")
    file(READ "${kelvaro_entry_template}" kelvaro_text)
    string(CONFIGURE "${kelvaro_text}" kelvaro_text @ONLY)
    file(WRITE "$ENV{DESTDIR}${kelvaro_entry}" "${kelvaro_text}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${kelvaro_entry}")
]])
