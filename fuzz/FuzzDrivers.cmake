# The fuzz drivers, also built without clang so that the regression tests replay findings through them.
if(NOT TARGET qmt_fuzz_drivers)
    set(fuzz_dir ${CMAKE_SOURCE_DIR}/fuzz)
    # The checks of a telemetry log, shared by the window's and the command line's drivers.
    add_library(qmt_fuzz_log_lines STATIC ${fuzz_dir}/LogLines.cpp ${fuzz_dir}/LogLines.h)
    target_include_directories(qmt_fuzz_log_lines PUBLIC ${fuzz_dir})
    target_link_libraries(qmt_fuzz_log_lines PUBLIC Qt6::Core)

    add_library(qmt_fuzz_drivers STATIC
        ${fuzz_dir}/FuzzApp.cpp ${fuzz_dir}/FuzzApp.h
        ${fuzz_dir}/FuzzPlatform.cpp ${fuzz_dir}/FuzzPlatform.h
        ${fuzz_dir}/FuzzPort.cpp ${fuzz_dir}/FuzzPort.h
        ${fuzz_dir}/OwnPainting.cpp ${fuzz_dir}/OwnPainting.h
        ${fuzz_dir}/SentFrames.cpp ${fuzz_dir}/SentFrames.h
        ${fuzz_dir}/WholePathDriver.cpp ${fuzz_dir}/WholePathDriver.h
        ${fuzz_dir}/WindowSetState.cpp ${fuzz_dir}/WindowSetState.h
        ${fuzz_dir}/TuningFileDriver.cpp ${fuzz_dir}/TuningFileDriver.h
        ${fuzz_dir}/ReplayPumpDriver.cpp ${fuzz_dir}/ReplayPumpDriver.h
    )
    target_include_directories(qmt_fuzz_drivers PUBLIC ${fuzz_dir} ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(qmt_fuzz_drivers PUBLIC qmt_ui qmt_fuzz_log_lines)

    # qmt-cli's commands as the program runs them: its own sources and libraries, all but main().
    get_target_property(cli_dir qmt-cli SOURCE_DIR)
    get_target_property(cli_listed qmt-cli SOURCES)
    get_target_property(cli_libraries qmt-cli LINK_LIBRARIES)
    set(cli_sources)
    foreach(source IN LISTS cli_listed)
        if(NOT IS_ABSOLUTE ${source})
            set(source ${cli_dir}/${source})
        endif()
        if(NOT source MATCHES "/main\\.cpp$")
            list(APPEND cli_sources ${source})
        endif()
    endforeach()
    add_library(qmt_fuzz_cli_drivers STATIC
        ${cli_sources}
        ${fuzz_dir}/ArgumentsDrivers.cpp ${fuzz_dir}/ArgumentsDrivers.h
        ${fuzz_dir}/CapturedOutput.cpp ${fuzz_dir}/CapturedOutput.h
        ${fuzz_dir}/CliCommandDrivers.cpp ${fuzz_dir}/CliCommandDrivers.h
    )
    target_include_directories(qmt_fuzz_cli_drivers PUBLIC ${fuzz_dir})
    target_link_libraries(qmt_fuzz_cli_drivers PUBLIC ${cli_libraries} qmt_fuzz_log_lines)
endif()
