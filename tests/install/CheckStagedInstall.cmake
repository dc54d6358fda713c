# cmake -DBUILD_DIR=... -DWORK_DIR=... -P CheckStagedInstall.cmake
# Installs the build into WORK_DIR as DESTDIR with the prefix /usr, as a package build does, and checks that
# exactly the expected files land, that the installed tool runs, and that the desktop entry, the icons and
# the MIME description name each other consistently.
set(expected
    usr/bin/QMT_Driver
    usr/bin/qmt-cli
    usr/bin/qmt-sim
    usr/share/doc/qmt-driver/changelog.gz
    usr/share/doc/qmt-driver/copyright
    usr/share/man/man1/QMT_Driver.1.gz
    usr/share/man/man1/qmt-cli.1.gz
    usr/share/man/man1/qmt-sim.1.gz
    usr/share/applications/qmt-driver.desktop
    usr/share/icons/hicolor/256x256/apps/qmt-driver.png
    usr/share/icons/hicolor/48x48/apps/qmt-driver.png
    usr/share/icons/hicolor/scalable/apps/qmt-driver.svg
    usr/share/mime/packages/qmt-driver.xml)

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(unexpected ${installed})
    list(REMOVE_ITEM unexpected ${expected})
    message(FATAL_ERROR "installed files differ\n  missing: ${missing}\n  unexpected: ${unexpected}")
endif()

set(root "${WORK_DIR}/usr")
execute_process(COMMAND "${root}/bin/QMT_Driver" --version RESULT_VARIABLE rc OUTPUT_VARIABLE version)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^QMT_Driver [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "installed QMT_Driver --version gave ${rc}: '${version}'")
endif()
execute_process(COMMAND "${root}/bin/qmt-sim" --help RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "installed qmt-sim --help gave ${rc}")
endif()
execute_process(COMMAND "${root}/bin/qmt-cli" --version RESULT_VARIABLE rc OUTPUT_VARIABLE version)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^qmt-cli [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "installed qmt-cli --version gave ${rc}: '${version}'")
endif()

# Each manual page is the program's own: help2man put its name and its options in.
foreach(program QMT_Driver qmt-sim qmt-cli)
    execute_process(COMMAND gzip -dc "${root}/share/man/man1/${program}.1.gz" OUTPUT_VARIABLE page RESULT_VARIABLE rc)
    string(TOUPPER "${program}" title)
    if(NOT rc EQUAL 0 OR NOT page MATCHES "\\.TH \"?${title}\"? \"1\"" OR NOT page MATCHES "help")
        message(FATAL_ERROR "the manual page of ${program} is not its own (${rc})")
    endif()
endforeach()

# A PNG's width and height are the two 32-bit numbers that follow the name of its first chunk, IHDR.
set(ihdr_48 "49484452" "00000030" "00000030")
set(ihdr_256 "49484452" "00000100" "00000100")
foreach(size 48 256)
    file(READ "${root}/share/icons/hicolor/${size}x${size}/apps/qmt-driver.png" header OFFSET 12 LIMIT 12 HEX)
    string(JOIN "" want ${ihdr_${size}})
    if(NOT header STREQUAL want)
        message(FATAL_ERROR "the ${size} pixel icon is not a ${size}x${size} PNG (IHDR ${header})")
    endif()
endforeach()

file(STRINGS "${root}/share/applications/qmt-driver.desktop" entry)
file(READ "${root}/share/mime/packages/qmt-driver.xml" mime)
foreach(line IN LISTS entry)
    if(line MATCHES "^Exec=([^ ]+) %f$")
        if(NOT EXISTS "${root}/bin/${CMAKE_MATCH_1}")
            message(FATAL_ERROR "the entry runs ${CMAKE_MATCH_1}, which is not installed in bin/")
        endif()
        set(exec_ok TRUE)
    elseif(line MATCHES "^Icon=(.+)$")
        foreach(icon 48x48/apps/${CMAKE_MATCH_1}.png 256x256/apps/${CMAKE_MATCH_1}.png
                     scalable/apps/${CMAKE_MATCH_1}.svg)
            if(NOT EXISTS "${root}/share/icons/hicolor/${icon}")
                message(FATAL_ERROR "the entry's icon has no file ${icon}")
            endif()
        endforeach()
        set(icon_ok TRUE)
    elseif(line MATCHES "^MimeType=(.+);$")
        set(types "${CMAKE_MATCH_1}")
        foreach(type IN LISTS types)
            string(FIND "${mime}" "<mime-type type=\"${type}\">" at)
            if(at LESS 0)
                message(FATAL_ERROR "the entry opens ${type}, which the MIME description does not define")
            endif()
        endforeach()
        set(types_ok TRUE)
    endif()
endforeach()
if(NOT exec_ok OR NOT icon_ok OR NOT types_ok)
    message(FATAL_ERROR "the desktop entry lacks an Exec taking a file, an Icon or a MimeType")
endif()
