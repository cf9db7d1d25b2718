# The dialogue text reader's libFuzzer target, dialogue_text_fuzzer, self-contained so that it
# can be included wherever the fuzz targets are built (clang only):
#   if(SCHOOLDAY_FUZZ)
#     include(fuzz/dialogue.cmake)
#   endif()
# The reader's own sources are compiled into the target with coverage instrumentation and the
# address and undefined-behaviour sanitizers, so it needs no instrumented library. CTest runs
# it for SCHOOLDAY_DIALOGUE_FUZZ_RUNS inputs from the seed corpus (Fuzz.DialogueText); a long
# run by hand, a million inputs on four cores:
#   mkdir -p /tmp/dialogue-corpus
#   build/<preset>/fuzz/dialogue_text_fuzzer -dict=fuzz/dialogue.dict -runs=250000 \
#       -jobs=4 -workers=4 /tmp/dialogue-corpus fuzz/corpus/dialogue
set(SCHOOLDAY_DIALOGUE_FUZZ_RUNS 5000 CACHE STRING "Inputs the dialogue fuzz target runs in CTest")
set(DIALOGUE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(dialogue_text_fuzzer
               ${DIALOGUE_FUZZ_DIR}/DialogueTextFuzz.cpp
               ${PROJECT_SOURCE_DIR}/game/dialogue/TextTXTReader.cpp
               ${PROJECT_SOURCE_DIR}/game/dialogue/TXTReader.cpp)
target_include_directories(dialogue_text_fuzzer PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(dialogue_text_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
target_link_options(dialogue_text_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
set_target_properties(dialogue_text_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                      ${PROJECT_BINARY_DIR}/fuzz)
# The run's new inputs go to a folder of its own, emptied first, so the seed corpus in the
# source tree is never written to; a crashing input is kept beside it.
set(DIALOGUE_FUZZ_WORK ${PROJECT_BINARY_DIR}/fuzz/work/dialogue)
add_test(NAME Fuzz.DialogueText
         COMMAND sh -c "rm -rf \"$2\" && mkdir -p \"$2/corpus\" && exec \"$1\" -runs=$3 -seed=1 \
-dict=\"$4\" -artifact_prefix=\"$2/\" \"$2/corpus\" \"$5\""
                 sh $<TARGET_FILE:dialogue_text_fuzzer> ${DIALOGUE_FUZZ_WORK}
                 ${SCHOOLDAY_DIALOGUE_FUZZ_RUNS} ${DIALOGUE_FUZZ_DIR}/dialogue.dict
                 ${DIALOGUE_FUZZ_DIR}/corpus/dialogue)
