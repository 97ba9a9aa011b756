# SPDX-License-Identifier: MIT
# Target helpers: every folder is one library, every tests/ folder one test program.

function(quil_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
    # GCC 12 at -O2 and above reports -Wrestrict for `"literal" + std::string&&` inside libstdc++'s own
    # string code (a false positive fixed in GCC 13); the check stays on for every other compiler.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(QUIL_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# quil_library(NAME <target> [QT] [EXCLUDE <file>...] [LINK <deps>...])
# Builds every .cpp of the calling folder (not sub-folders) into a static library.
function(quil_library)
    cmake_parse_arguments(ARG "QT" "NAME" "EXCLUDE;LINK" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINK})
    if(ARG_QT)
        target_compile_definitions(${ARG_NAME} PUBLIC QT_NO_CAST_FROM_ASCII)
    endif()
    quil_warnings(${ARG_NAME})
endfunction()

# quil_test(NAME <target> [QT] [PROCESSORS <n>] LINK <deps>...)
# One test program per tests/ folder; every case but the screenshot ones is a CTest test. LINK names the
# layer under test and the one test support library its layer needs (tests/support/CMakeLists.txt), no
# more: each case is a process of its own, and every shared library linked is loaded again for each.
# PROCESSORS: how many of CTest's parallel slots each case takes (a case that starts several busy
# processes).
function(quil_test)
    cmake_parse_arguments(ARG "QT" "NAME;PROCESSORS" "LINK" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${ARG_NAME} ${sources})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${ARG_NAME} PRIVATE QUIL_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    quil_warnings(${ARG_NAME})
    set(properties PROCESSORS 1)
    if(ARG_PROCESSORS)
        set(properties PROCESSORS ${ARG_PROCESSORS})
    endif()
    if(ARG_QT)
        list(APPEND properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    # Cases named screenshot... write windows' pictures for a person to look at: scripts/screenshots.sh
    # runs them under a virtual display, CTest never. A value-parameterised case is named by its suite's
    # name generator, never by its parameter's bytes.
    gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "-*.screenshot*" NO_PRETTY_VALUES
                         PROPERTIES ${properties})
endfunction()
