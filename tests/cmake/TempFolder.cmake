# The tests' own temporary folder (TMPDIR of every test): `prepare` empties it before the first
# test, `check` runs after the last one and fails, naming what is left, when a test left
# anything in it. Each test removes what it creates, so a run leaves the folder empty.
#   cmake -DFOLDER=<folder> -DACTION=prepare|check -P TempFolder.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT FOLDER OR NOT ACTION MATCHES "^(prepare|check)$")
  message(FATAL_ERROR "usage: cmake -DFOLDER=<folder> -DACTION=prepare|check -P TempFolder.cmake")
endif()

if(ACTION STREQUAL "prepare")
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
  return()
endif()

file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
list(LENGTH left count)
if(count GREATER 0)
  list(SORT left)
  list(JOIN left "\n  " names)
  message(FATAL_ERROR "The tests left ${count} entries in their temporary folder ${FOLDER}:\n"
                      "  ${names}\nA test removes what it creates (tests/support/TestFolder.h).")
endif()
message(STATUS "The temporary folder ${FOLDER} is empty")
