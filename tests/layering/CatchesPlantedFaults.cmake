# Runs the layering check over upward/, a tree with planted faults, and fails unless the check
# fails naming each of them and nothing that is allowed.

execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/upward" "-DLAYERS=${LAYERS}"
          -P "${CHECKER}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)

if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
endif()
foreach(expected
    "platform/File.h includes ops/Desktop.h: ops/ is not below platform/"
    "methods/Routine.cpp includes services/Wipe.h: services/ is not below methods/"
    "stray/Thing.cpp: its folder stray/ is in no layer")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name: ${expected}\n${out}")
  endif()
endforeach()
foreach(allowed "platform/Other.h" "methods/Routine.h" "ops/Command.cpp")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check named an allowed include (${allowed}):\n${out}")
  endif()
endforeach()
