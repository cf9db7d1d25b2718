# The layer check finds what it should: run on a small planted tree (planted-layers/) it fails
# and names exactly the planted includes that cross the layers, and none of the allowed ones.
#   cmake -P PlantedLayers.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/planted-layers
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed a tree with includes that cross the layers:\n${output}")
endif()

set(expected
  "engine/core/ReachesGame.h:5: engine/ may not include game/ (game/state/GameData.h)"
  "engine/core/ReachesSdkRelatively.cpp:2: engine/ may not include sdk/ (../../sdk/ads/Banner.h)"
  "sdk/ads/Banner.h:2: sdk/ may not include game/ (game/state/GameData.h)"
  "game/state/GameData.h:2: game/ may not include app/ (app/Main.h)"
  "game/state/ReachesContent.cpp:2: game/ may not include content/ (content/scenes/Menu.h)"
  "content/scenes/Menu.h:2: content/ may not include app/ (app/Main.h)"
  "tools/server/ReachesGame.cpp:2: tools/ may not include game/ (game/state/GameData.h)"
  "tools/server/ReachesGame.cpp:3: tools/ may not include tests/ (tests/support/Helper.h)"
  "8 includes cross the layers")
# The check's message is wrapped at spaces; compare with the line breaks taken out.
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
foreach(line IN LISTS expected)
  string(FIND "${flat}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "The layer check did not report \"${line}\":\n${output}")
  endif()
endforeach()
if(output MATCHES "app/Main.h:[0-9]")
  message(FATAL_ERROR "The layer check refused an include that is allowed:\n${output}")
endif()
message(STATUS "The layer check reports every planted include and nothing else")
