# Manual pages made at build time from each program's --help by help2man, compressed as a package
# wants them, and the package's copyright and changelog. Installed with the programs.
find_program(QMT_HELP2MAN help2man REQUIRED)
find_program(QMT_GZIP gzip REQUIRED)

set(QMT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/qmt-driver)
set(manual_pages)

# qmt_manual(target "what it is, for the NAME section")
function(qmt_manual target name)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${target}.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
        # A sanitizer build runs the programs with the toolkit's allocations still held at exit.
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
                ${QMT_HELP2MAN} --no-info --version-string=${PROJECT_VERSION} "--name=${name}"
                --output=${page} $<TARGET_FILE:${target}>
        COMMAND ${QMT_GZIP} -9nf ${page}
        DEPENDS ${target}
        COMMENT "Writing the manual page of ${target}"
        VERBATIM)
    set(manual_pages ${manual_pages} ${page}.gz PARENT_SCOPE)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

qmt_manual(QMT_Driver "configure, watch and tune a QMT gimbal motor driver")
qmt_manual(qmt-sim "a simulated QMT driver or Navrix on a pseudo-terminal")
qmt_manual(qmt-cli "read, write and back up a QMT driver, log its telemetry, convert captures")
add_custom_target(qmt_manuals ALL DEPENDS ${manual_pages})

configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    COMMAND ${QMT_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/changelog
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
    VERBATIM)
add_custom_target(qmt_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${QMT_DOC_DIR})
