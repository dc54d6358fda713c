# cmake -DBUILD_DIR=... -DWORK_DIR=... -P CheckPackage.cmake
# Makes the Debian package of the build, as `cpack -G DEB` does, and has lintian check it: no error and no
# warning (its notes of information pass).
find_program(lintian lintian)
find_program(cpack_program cpack)
if(NOT lintian OR NOT cpack_program)
    message("SKIPPED: lintian or cpack is not installed")
    return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${cpack_program} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb "${WORK_DIR}/*.deb")
if(NOT rc EQUAL 0 OR NOT deb)
    message(FATAL_ERROR "cpack failed (${rc}):\n${out}")
endif()
execute_process(COMMAND ${lintian} --fail-on error,warning ${deb}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lintian finds fault with ${deb}:\n${out}")
endif()
