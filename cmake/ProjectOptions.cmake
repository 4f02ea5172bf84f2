# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)

if(QV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(QV_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(QV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QV_FUZZ needs clang (configure with CXX=clang++)")
    endif()
    # What the fuzzers need not trace. Its digest is part of the flags, so a change to the list
    # rebuilds what it affects.
    set(QV_COVERAGE_IGNORE ${PROJECT_SOURCE_DIR}/fuzz/coverage_ignore.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QV_COVERAGE_IGNORE})
    file(MD5 ${QV_COVERAGE_IGNORE} QV_COVERAGE_IGNORE_DIGEST)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fsanitize-coverage-ignorelist=${QV_COVERAGE_IGNORE}
                        -DQV_COVERAGE_IGNORE_DIGEST=${QV_COVERAGE_IGNORE_DIGEST})
    add_link_options(-fsanitize=address,undefined)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qv_check_layer_links)

# qv_library(NAME SOURCES... [DEPS ...]) -- one static library per module folder; its sources
# include "module/header.h" of the modules their folder may use, and only those (the module's
# view, qv_module_includes). Its links are checked against the layers.
function(qv_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    qv_module_includes(${name})
    if(ARG_DEPS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
    file(RELATIVE_PATH module ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES QV_MODULE "${module}")
    set_property(GLOBAL APPEND PROPERTY QV_LAYER_TARGETS ${name})
endfunction()

# qv_test(NAME SOURCES... DEPS ... [THREADED]) -- one GoogleTest executable, registered with ctest.
# THREADED suites also run in the ThreadSanitizer build (ctest label "threads"). The target
# qv_tests builds every test and what the tests run; qv_threaded_tests only the threaded ones
# (tests/CMakeLists.txt), so the sanitizer builds compile nothing that no test runs.
function(qv_test name)
    cmake_parse_arguments(ARG "THREADED" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    set(labels unit)
    if(ARG_THREADED)
        set(labels threads)
        set_property(GLOBAL APPEND PROPERTY QV_THREADED_TEST_TARGETS ${name})
    endif()
    set_property(GLOBAL APPEND PROPERTY QV_TEST_TARGETS ${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${labels} TIMEOUT 300)
endfunction()

# qv_ui_test(NAME SOURCES... DEPS ...) -- a GoogleTest executable for windows and controls: it
# runs inside one QApplication (tests/ui/ui_test_main.cpp) on the offscreen platform.
function(qv_ui_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_ui_test_main Qt6::Widgets GTest::gtest
                                          GTest::gmock)
    set_property(GLOBAL APPEND PROPERTY QV_TEST_TARGETS ${name})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS unit TIMEOUT 300
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
