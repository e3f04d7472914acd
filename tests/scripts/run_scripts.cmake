# Runs input-step scripts through the real executable, in order, on one fresh data directory:
#   cmake -DQUOR=<quor> -DDATA=<dir> -DSCRIPTS=<a.txt;b.txt> [-DCONFIG=<file>] -P run_scripts.cmake
# Each run is offline with seed 7, prints its screen changes and its debug log up to level 2, and
# must exit with 0 (a script checks its screens with its check steps); each line of a script's
# `.expect` file beside it, when there is one, must appear in its run's output.
if(NOT QUOR OR NOT DATA OR NOT SCRIPTS)
  message(FATAL_ERROR "QUOR, DATA and SCRIPTS are needed")
endif()
set(config_args "")
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
foreach(script IN LISTS SCRIPTS)
  execute_process(
    COMMAND ${QUOR} --offline --seed 7 --log-level 2 --screens --data-dir ${DATA} ${config_args} --input ${script}
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 280)
  message("== ${script}\n${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script}: exit ${rc}")
  endif()
  string(REGEX REPLACE "\\.txt$" ".expect" expect ${script})
  if(EXISTS ${expect})
    file(STRINGS ${expect} lines)
    foreach(line IN LISTS lines)
      string(FIND "${out}" "${line}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${script}: no line \"${line}\" in its output")
      endif()
    endforeach()
  endif()
endforeach()
