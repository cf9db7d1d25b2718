# How a configure of the project picks its compiler, each case in a fresh build folder of its
# own (removed afterwards):
#   refused: GCC named with -DCMAKE_CXX_COMPILER fails at configure time with a message that
#            says how to build (the presets, or -DCMAKE_CXX_COMPILER=clang++);
#   plain:   a plain `cmake -S <source> -B <build>` with no compiler named (CXX unset) builds
#            with clang, not with the system's c++ (GCC on Debian).
#   cmake -DSOURCE=<project> -DGENERATOR=<generator> -DCASE=refused|plain -P CompilerChoice.cmake
# Exits with 77 (the test's skip code) when the case's compiler is not installed.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE OR NOT CASE MATCHES "^(refused|plain)$")
  message(FATAL_ERROR "usage: cmake -DSOURCE=<project> -DGENERATOR=<generator> "
                      "-DCASE=refused|plain -P CompilerChoice.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ScratchFolder.cmake)
scratch_folder(build schoolday-configure-${CASE})

# Only the compiler is at stake: no tests or benchmarks to configure.
set(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${GENERATOR}
    -DSCHOOLDAY_BUILD_TESTS=OFF -DSCHOOLDAY_BUILD_BENCH=OFF)

if(CASE STREQUAL "refused")
  find_program(gxx NAMES g++)
  if(NOT gxx)
    message(STATUS "g++ is not installed")
    cmake_language(EXIT 77)
  endif()
  execute_process(COMMAND ${configure} -DCMAKE_CXX_COMPILER=${gxx}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    fail("A configure with ${gxx} was accepted:\n${output}")
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")
  foreach(expected "schoolday builds with clang 14 or later only" "cmake --preset default"
                   "-DCMAKE_CXX_COMPILER=clang++")
    string(FIND "${flat}" "${expected}" at)
    if(at LESS 0)
      fail("The refusal of ${gxx} does not say \"${expected}\":\n${output}")
    endif()
  endforeach()
  finish()
  message(STATUS "GCC is refused at configure time, with the way to build")
  return()
endif()

find_program(clangxx NAMES clang++)
if(NOT clangxx)
  message(STATUS "clang++ is not installed")
  cmake_language(EXIT 77)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CXX ${configure}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("A plain configure failed:\n${output}")
endif()
file(GLOB compiler_files "${build}/CMakeFiles/*/CMakeCXXCompiler.cmake")
if(NOT compiler_files)
  fail("A plain configure left no record of its compiler:\n${output}")
endif()
list(GET compiler_files 0 compiler_file)
file(STRINGS "${compiler_file}" id REGEX "^set\\(CMAKE_CXX_COMPILER_ID ")
if(NOT id MATCHES "\"Clang\"")
  fail("A plain configure chose ${id} instead of clang:\n${output}")
endif()
finish()
message(STATUS "A plain configure builds with clang")
