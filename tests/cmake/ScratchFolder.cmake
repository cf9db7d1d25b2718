# For the script tests: one scratch folder of their own in the temporary folder, and the way to
# stop that leaves nothing behind.
#   scratch_folder(<var> <prefix>)  sets <var> (and SCRATCH_FOLDER) to a new, not yet made
#                                    <TMPDIR, else /tmp>/<prefix>-<random> folder
#   fail(<message>)                  removes the scratch folder, then stops with the message
#   finish()                         removes the scratch folder

function(scratch_folder out prefix)
  if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(temp "$ENV{TMPDIR}")
  else()
    set(temp "/tmp")
  endif()
  string(RANDOM LENGTH 8 ALPHABET "0123456789abcdef" suffix)
  set(${out} "${temp}/${prefix}-${suffix}" PARENT_SCOPE)
  set(SCRATCH_FOLDER "${temp}/${prefix}-${suffix}" PARENT_SCOPE)
endfunction()

function(finish)
  if(SCRATCH_FOLDER)
    file(REMOVE_RECURSE "${SCRATCH_FOLDER}")
  endif()
endfunction()

function(fail message)
  finish()
  message(FATAL_ERROR "${message}")
endfunction()
