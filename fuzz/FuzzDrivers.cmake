# The fuzz drivers, also built without clang so that the regression tests replay findings through them.
if(NOT TARGET qmt_fuzz_drivers)
    set(fuzz_dir ${CMAKE_SOURCE_DIR}/fuzz)
    add_library(qmt_fuzz_drivers STATIC
        ${fuzz_dir}/FuzzApp.cpp ${fuzz_dir}/FuzzApp.h
        ${fuzz_dir}/FuzzPlatform.cpp ${fuzz_dir}/FuzzPlatform.h
        ${fuzz_dir}/FuzzPort.cpp ${fuzz_dir}/FuzzPort.h
        ${fuzz_dir}/SentFrames.cpp ${fuzz_dir}/SentFrames.h
        ${fuzz_dir}/WholePathDriver.cpp ${fuzz_dir}/WholePathDriver.h
        ${fuzz_dir}/TuningFileDriver.cpp ${fuzz_dir}/TuningFileDriver.h
        ${fuzz_dir}/ReplayPumpDriver.cpp ${fuzz_dir}/ReplayPumpDriver.h
    )
    target_include_directories(qmt_fuzz_drivers PUBLIC ${fuzz_dir} ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(qmt_fuzz_drivers PUBLIC qmt_ui)
endif()
