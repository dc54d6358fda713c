# cmake -DCHECK=.../scripts/check-layers -DWORK_DIR=... -P CheckLayerCases.cmake
# Runs the layer check on small source trees, each with one kind of include it must pass or name.
function(layer_case)
    cmake_parse_arguments(c "" "NAME;EXPECT" "FILES" ${ARGN})
    set(root "${WORK_DIR}/${c_NAME}")
    file(REMOVE_RECURSE "${root}")
    list(LENGTH c_FILES count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET c_FILES ${i} path)
        list(GET c_FILES ${j} text)
        file(WRITE "${root}/${path}" "${text}")
    endforeach()
    execute_process(COMMAND "${CHECK}" "${root}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if("${c_EXPECT}" STREQUAL "")
        set(want_rc 0)
    else()
        set(want_rc 1)
    endif()
    if(NOT rc EQUAL want_rc OR NOT "${out}" STREQUAL "${c_EXPECT}" OR NOT "${err}" STREQUAL "")
        message(SEND_ERROR "${c_NAME}: exit ${rc} (want ${want_rc})\n-- said:\n${out}${err}-- want:\n${c_EXPECT}")
    endif()
endfunction()

layer_case(NAME downwardPeerAndSameFolderIncludesPass EXPECT ""
    FILES src/transactions/T.cpp "#include \"transactions/T.h\"\n#include \"link/L.h\"\n"
          src/config/C.cpp "#include \"logging/G.h\"\n#include \"telemetry/R.h\"\n"
          src/app/main.cpp "#include \"platform/P.h\"\n#include \"SimDevice.h\"\n"
          sim/SimDevice.h "#include \"SimOptions.h\"\n")

layer_case(NAME upwardIncludeIsNamedByFileAndLine
    EXPECT "src/link/L.cpp:3: includes app/MainState.h, but app is above link\n"
    FILES src/link/L.cpp "#include \"link/L.h\"\n\n#include \"app/MainState.h\"\n#include \"platform/P.h\"\n")

layer_case(NAME upwardIncludeFromAHeaderIsNamed
    EXPECT "src/telemetry/D.h:1: includes config/MemoryImage.h, but config is above telemetry\n"
    FILES src/telemetry/D.h "  #  include \"config/MemoryImage.h\"\n")

layer_case(NAME peersIncludingEachOtherAreALoop
    EXPECT "src/config/C.cpp:2: includes logging/G.h, and logging includes its way back to config: a folder loop\nsrc/logging/G.cpp:1: includes config/C.h, and config includes its way back to logging: a folder loop\n"
    FILES src/config/C.cpp "#include \"config/C.h\"\n#include \"logging/G.h\"\n"
          src/logging/G.cpp "#include \"config/C.h\"\n")

layer_case(NAME folderOutsideTheLayerOrderIsNamed
    EXPECT "src/extras/: not in the layer order of scripts/check-layers\n"
    FILES src/extras/E.h "#include \"platform/P.h\"\n")

layer_case(NAME simulatorAndToolShareNoHeader
    EXPECT "sim/SimLine.cpp:2: includes link/FrameParser.h of the tool\nsrc/telemetry/T.cpp:1: includes SimFrame.h of the simulator\n"
    FILES sim/SimLine.cpp "#include \"SimLine.h\"\n#include \"link/FrameParser.h\"\n"
          sim/SimFrame.h "\n"
          src/telemetry/T.cpp "#include \"SimFrame.h\"\n")

layer_case(NAME tuningTakesThePlotAndTheAnalysisFromBelow EXPECT ""
    FILES src/tuning/G.cpp "#include \"plot/F.h\"\n#include \"analysis/S.h\"\n"
          src/plot/F.h "#include \"platform/T.h\"\n"
          src/analysis/S.h "#include \"platform/N.h\"\n")

layer_case(NAME plotOrAnalysisReachingUpToTuningIsNamed
    EXPECT "src/analysis/S.h:1: includes tuning/TraceTrigger.h, but tuning is above analysis\nsrc/plot/F.h:2: includes tuning/TraceStore.h, but tuning is above plot\n"
    FILES src/plot/F.h "#include \"plot/M.h\"\n#include \"tuning/TraceStore.h\"\n"
          src/analysis/S.h "#include \"tuning/TraceTrigger.h\"\n")

layer_case(NAME plotAndAnalysisIncludeEachOtherInNeitherDirection
    EXPECT "src/analysis/S.cpp:2: includes plot/F.h, but analysis and plot stand apart\nsrc/plot/R.cpp:1: includes analysis/S.h, but plot and analysis stand apart\n"
    FILES src/analysis/S.cpp "#include \"analysis/S.h\"\n#include \"plot/F.h\"\n"
          src/plot/R.cpp "#include \"analysis/S.h\"\n")
