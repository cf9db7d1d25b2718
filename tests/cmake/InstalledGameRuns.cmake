# The installed game runs away from its source tree: `cmake --install` of the build folder into
# a fresh prefix puts the game and the ad-configuration server in bin/ and the content in
# share/schoolday (no C++ among it); the prefix is then moved elsewhere, and the moved game,
# started from another working folder, plays headless (the play-through bot finishes a level)
# and reads its levels and ad settings from the moved share/schoolday: with those two files
# taken away it names exactly them as missing. Everything is made in one temporary folder
# (under TMPDIR), removed at the end.
#   cmake -DBUILD_DIR=<build folder> -P InstalledGameRuns.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR OR NOT IS_DIRECTORY "${BUILD_DIR}")
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build folder> -P InstalledGameRuns.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ScratchFolder.cmake)
scratch_folder(work schoolday-install)
set(staged "${work}/staged")
set(moved "${work}/moved")
set(elsewhere "${work}/elsewhere")

# Runs the moved game from `elsewhere` with its own data folder; sets `log` to its log file.
function(run_game name)
  execute_process(COMMAND "${moved}/bin/schoolday" --headless --data-dir "${work}/${name}" ${ARGN}
                  WORKING_DIRECTORY "${elsewhere}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    fail("The installed game (${ARGN}) exited with ${result}:\n${output}")
  endif()
  if(NOT EXISTS "${work}/${name}/schoolday.log")
    fail("The installed game (${ARGN}) wrote no log:\n${output}")
  endif()
  file(READ "${work}/${name}/schoolday.log" text)
  set(log "${text}" PARENT_SCOPE)
endfunction()

function(expect_in text what why)
  string(FIND "${text}" "${what}" at)
  if(at LESS 0)
    fail("${why}: \"${what}\" is not in\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE "${work}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${staged}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("cmake --install failed:\n${output}")
endif()
foreach(file bin/schoolday bin/ad_config_server share/schoolday/levels/levels.json
             share/schoolday/ads/settings.json share/schoolday/dialogue/morning_announcement.txt)
  if(NOT EXISTS "${staged}/${file}")
    fail("${file} was not installed:\n${output}")
  endif()
endforeach()
# Conversations are .txt files; the build's own CMakeLists.txt is not content.
file(GLOB_RECURSE code "${staged}/share/*.cpp" "${staged}/share/*.h"
     "${staged}/share/*CMakeLists.txt")
if(code)
  fail("Sources were installed with the content: ${code}")
endif()

file(RENAME "${staged}" "${moved}")
file(MAKE_DIRECTORY "${elsewhere}")

# The server runs from its new place too: without arguments it answers with its usage.
execute_process(COMMAND "${moved}/bin/ad_config_server" WORKING_DIRECTORY "${elsewhere}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 2 OR NOT output MATCHES "usage: ad_config_server")
  fail("The installed ad_config_server did not run (${result}):\n${output}")
endif()

set(content "${moved}/share/schoolday")
run_game(play --autoplay --mode career --level 1 --frames 900)
expect_in("${log}" "Content folder: ${content}\n" "The game did not use its installed content")
expect_in("${log}" "Autoplay: career level 1 completed" "The installed game did not play a level")
foreach(reader "Level file" "Ad settings file")
  string(FIND "${log}" "${reader}" at)
  if(at GREATER_EQUAL 0)
    fail("The installed game could not read its content:\n${log}")
  endif()
endforeach()

file(REMOVE "${content}/levels/levels.json" "${content}/ads/settings.json")
run_game(without-data --scene Gameplay --frames 30)
expect_in("${log}" "Level file ${content}/levels/levels.json: the file is missing"
          "The levels are not read from the installed content")
expect_in("${log}" "Ad settings file ${content}/ads/settings.json is missing"
          "The ad settings are not read from the installed content")

finish()
message(STATUS "The installed game runs from ${moved}, away from its source tree")
