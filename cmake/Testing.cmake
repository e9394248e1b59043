# GoogleTest from the sources Debian installs, so the MinGW builds get it too.
# Each test program is one CTest test; Windows programs run under Wine through
# CMAKE_CROSSCOMPILING_EMULATOR (see the toolchain files).
set(ZELVAR_GTEST_SRC "/usr/src/googletest" CACHE PATH "GoogleTest sources")

if(ZELVAR_TESTS AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory("${ZELVAR_GTEST_SRC}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  if(ZELVAR_WINDOWS)
    target_link_options(gtest PUBLIC -static -static-libgcc -static-libstdc++)
  endif()
  if(ZELVAR_SANITIZE)
    target_compile_options(gtest PRIVATE -fsanitize=address,undefined)
    target_compile_options(gtest_main PRIVATE -fsanitize=address,undefined)
  endif()
  if(ZELVAR_TSAN)
    target_compile_options(gtest PRIVATE -fsanitize=thread)
    target_compile_options(gtest_main PRIVATE -fsanitize=thread)
  endif()
endif()

# One precompiled GoogleTest for every test program: a header per program
# took 74 MB each, 2 GB a build. It is an executable, so that its flags
# (-fPIE included) are the test programs' own.
if(ZELVAR_TESTS AND NOT TARGET zelvar_test_pch)
  file(WRITE "${CMAKE_BINARY_DIR}/zelvar_test_pch.cpp" "int main() { return 0; }\n")
  add_executable(zelvar_test_pch "${CMAKE_BINARY_DIR}/zelvar_test_pch.cpp")
  target_link_libraries(zelvar_test_pch PRIVATE gtest zelvar_flags)
  target_compile_options(zelvar_test_pch PRIVATE -O0)
  target_precompile_headers(zelvar_test_pch PRIVATE <gtest/gtest.h>)
endif()

# Path of a file as the program under test sees it: Wine maps / to drive Z:.
function(zelvar_native_path out path)
  if(ZELVAR_WINDOWS)
    string(REPLACE "/" "\\" p "${path}")
    set(${out} "Z:${p}" PARENT_SCOPE)
  else()
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# zelvar_add_test(NAME name SOURCES ... [LIBS ...] [ENV VAR=value ...])
function(zelvar_add_test)
  # NO_TEST: the program only; its caller adds the tests that run it.
  cmake_parse_arguments(T "NO_TEST" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE gtest_main gtest zelvar_flags ${T_LIBS})
  # The code under test keeps its build's flags; the test code itself is built
  # unoptimised around one precompiled GoogleTest, which halves the build.
  target_compile_options(${T_NAME} PRIVATE -O0)
  target_precompile_headers(${T_NAME} REUSE_FROM zelvar_test_pch)
  if(T_NO_TEST)
    return()
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1
           WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
  if(T_ENV)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
endfunction()

# A test program with a program-data folder of its own in the build tree
# (ZELVAR_TEST_PROGRAMDATA and PROGRAMDATA name it), linked with the core
# and the shared test headers.
function(zelvar_program_data_test name)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${name}-programdata")
  zelvar_native_path(native "${folder}")
  zelvar_add_test(NAME ${name} SOURCES ${ARGN} LIBS zelvar_core test_support
    ENV "ZELVAR_TEST_PROGRAMDATA=${native}" "PROGRAMDATA=${native}")
endfunction()
