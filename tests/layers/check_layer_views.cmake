# Configures the tiny project of tests/layers/tiny with the real layer table and builds its three
# libraries: an include the table allows compiles; the same include from a module that may not
# use it fails to compile, quoted or in angle brackets. The include test flags both as well.
#   cmake -DQV_ROOT=<repository> -DWORK=<folder> -DGENERATOR=<generator> -DCXX=<compiler> -P ...
cmake_minimum_required(VERSION 3.25)
foreach(needed IN ITEMS QV_ROOT WORK GENERATOR CXX)
    if(NOT ${needed})
        message(FATAL_ERROR "${needed} must be given")
    endif()
endforeach()
set(tiny ${QV_ROOT}/tests/layers/tiny)

file(REMOVE_RECURSE ${WORK})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${tiny} -B ${WORK} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
            -DQV_LAYERS_FILE=${QV_ROOT}/cmake/Layers.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result)
    message(FATAL_ERROR "The tiny project does not configure:\n${output}")
endif()

# Builds `target`; fails the test unless it compiles exactly when `expected` is true, and, when it
# must fail, unless the compiler says that it cannot find the header.
function(expect_build target expected)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target ${target}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expected AND result)
        message(FATAL_ERROR "${target} should compile:\n${output}")
    endif()
    if(NOT expected AND NOT result)
        message(FATAL_ERROR "${target} compiled an include its module may not make")
    endif()
    string(FIND "${output}" "params/value.h" at)
    if(NOT expected AND at EQUAL -1)
        message(FATAL_ERROR "${target} failed, but not for its include:\n${output}")
    endif()
endfunction()

expect_build(allowed TRUE)
expect_build(forbidden FALSE)
expect_build(forbidden_angle FALSE)

execute_process(COMMAND ${CMAKE_COMMAND} -DQV_ROOT=${tiny} -P ${QV_ROOT}/cmake/CheckLayers.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
foreach(expected IN ITEMS "text/uses_params.cpp: params/value.h (params)"
                          "text/uses_params_angle.cpp: <params/value.h> (project header in <>)")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The include test does not flag ${expected}:\n${output}")
    endif()
endforeach()
if(output MATCHES "tuning/")
    message(FATAL_ERROR "The include test flags an allowed include:\n${output}")
endif()
message(STATUS "the compiler and the include test hold the layers")
