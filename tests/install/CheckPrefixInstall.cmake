# cmake -DBUILD_DIR=... -DWORK_DIR=... -P CheckPrefixInstall.cmake
# Installs the build straight into the prefix WORK_DIR, as `cmake --install` for a user does, and reads the
# desktop's databases that the install updated there: the file types are exactly the tool's own, with their
# globs, and the desktop entry is the handler of the two kinds of file that the tool loads at start-up.
find_program(update_mime_database update-mime-database)
find_program(update_desktop_database update-desktop-database)
if(NOT update_mime_database OR NOT update_desktop_database)
    message("SKIPPED: update-mime-database or update-desktop-database is not installed")
    return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
unset(ENV{DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

# The lines of a database file other than comments and section headers; a ";" reads as ",".
function(expect_lines file)
    set(wanted ${ARGN})
    file(READ "${WORK_DIR}/share/${file}" text)
    string(REPLACE ";" "," text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REPLACE "\n" ";" all "${text}")
    set(lines)
    foreach(line IN LISTS all)
        if(NOT line MATCHES "^[#[]")
            list(APPEND lines "${line}")
        endif()
    endforeach()
    list(SORT lines)
    list(SORT wanted)
    if(NOT lines STREQUAL wanted)
        message(FATAL_ERROR "share/${file} holds\n  ${lines}\ninstead of\n  ${wanted}")
    endif()
endfunction()

expect_lines(mime/types
    application/x-qmt-backup application/x-qmt-single-axis-backup application/x-qmt-tuning)
expect_lines(mime/globs2
    50:application/x-qmt-backup:*.qmt 50:application/x-qmt-single-axis-backup:*.qms
    50:application/x-qmt-tuning:*.qtf)
expect_lines(mime/subclasses
    "application/x-qmt-backup text/plain" "application/x-qmt-single-axis-backup text/plain"
    "application/x-qmt-tuning text/csv")
expect_lines(applications/mimeinfo.cache
    application/x-qmt-backup=qmt-driver.desktop, application/x-qmt-tuning=qmt-driver.desktop,)
