# cmake -DCOMPILER=... -DARGS=<response file> -DSOURCE=<file> -DFORBIDDEN=<header> -P CompileProbe.cmake
# Passes when SOURCE compiles without its forbidden include (TH_PROBE_CONTROL) and fails with it,
# because FORBIDDEN is not found.
foreach(v COMPILER ARGS SOURCE FORBIDDEN)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "CompileProbe.cmake needs -D${v}=...")
  endif()
endforeach()
execute_process(COMMAND "${COMPILER}" "@${ARGS}" -fsyntax-only -DTH_PROBE_CONTROL "${SOURCE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile even without its forbidden include:\n${out}")
endif()
execute_process(COMMAND "${COMPILER}" "@${ARGS}" -fsyntax-only "${SOURCE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled: ${FORBIDDEN} is visible to this layer, which may not use it")
endif()
string(REPLACE "." "\\." pattern "${FORBIDDEN}")
if(NOT out MATCHES "${pattern}: No such file|'${pattern}' file not found")
  message(FATAL_ERROR "${SOURCE} failed, but not on ${FORBIDDEN}:\n${out}")
endif()
message(STATUS "${FORBIDDEN} is not found from ${SOURCE}, as it should not be")
