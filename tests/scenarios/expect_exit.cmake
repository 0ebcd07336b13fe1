# Runs the game binary and checks that it exits with an expected status and that its error
# output matches a pattern:
#   cmake -DBINARY=path -DARGS="--headless --script x.kls" -DSTATUS=1 -DOUTPUT=regex -P this
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${BINARY} ${args} RESULT_VARIABLE status ERROR_VARIABLE err
                OUTPUT_VARIABLE out)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}, found ${status}\n${out}${err}")
endif()
if(NOT err MATCHES "${OUTPUT}")
  message(FATAL_ERROR "expected error output matching '${OUTPUT}', found:\n${err}")
endif()
message(STATUS "exit status ${status} as expected:\n${err}")
