# One short fuzz run for CTest: the target runs RUNS inputs with a fixed seed, starting from the
# seed corpus SEEDS, and the test fails when it finds a crash, a leak, undefined behaviour or a
# broken check. What the run adds to the corpus and any crashing input go to WORK, emptied first,
# so the seed corpus in the source tree is never written to.
#   cmake -DFUZZER=<target> -DSEEDS=<folder> -DDICTIONARY=<file> -DRUNS=<n> -DWORK=<folder>
#         -P RunFuzzer.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable FUZZER SEEDS DICTIONARY RUNS WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "RunFuzzer.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/tmp")
# A target's own files (the preferences target's file) stay in WORK too.
set(ENV{TMPDIR} "${WORK}/tmp")
execute_process(
  COMMAND "${FUZZER}" -runs=${RUNS} -seed=1 -dict=${DICTIONARY} -artifact_prefix=${WORK}/
          -print_final_stats=1 "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB kept "${WORK}/crash-*" "${WORK}/leak-*" "${WORK}/timeout-*" "${WORK}/oom-*")
  if(kept)
    list(GET kept 0 input)
    message(FATAL_ERROR "${FUZZER} failed (${result}) on ${input}\n"
                        "Run that input alone with: ${FUZZER} ${input}")
  endif()
  message(FATAL_ERROR "${FUZZER} failed (${result})")
endif()
