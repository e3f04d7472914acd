# The layering check against small planted trees: a clean tree passes; an include up the order,
# one into app/, and a folder with no place in the order each fail and are named.
#
#   cmake -DCHECK=<tools/check_layers.cmake> -DWORK=<scratch dir> -P tools/check_layers_test.cmake
function(plant name)  # plant(<case> <file> <content> [<file> <content> ...])
  set(root ${WORK}/${name}/src)
  file(REMOVE_RECURSE ${WORK}/${name})
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args path content)
    file(WRITE ${root}/${path} "${content}\n")
  endwhile()
endfunction()

function(expect name outcome needle)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/${name}/src -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  if(outcome STREQUAL "pass" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: the check failed on a clean tree:\n${text}")
  endif()
  if(outcome STREQUAL "fail" AND rc EQUAL 0)
    message(FATAL_ERROR "${name}: the check passed a tree that breaks the order:\n${text}")
  endif()
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the check's output does not name \"${needle}\":\n${text}")
  endif()
endfunction()

set(lib "#include <vector>")
plant(clean
  core/a.h "#include \"engine/e.h\"\n#include \"core/b.h\"\n${lib}"
  core/b.h "#pragma once"
  lobby/l.cpp "#include \"title/t.h\"\n#include \"platform/p.h\"\n#include \"nlohmann/json.hpp\""
  title/t.h "#include \"core/a.h\""
  platform/p.h "#pragma once"
  engine/e.h "#pragma once")
expect(clean pass "every include runs down the order")

plant(upward
  core/a.h "#include \"engine/e.h\""
  core/ui/popup.cpp "  #  include \"lobby/lobby_ui_manager.h\""
  lobby/lobby_ui_manager.h "#pragma once"
  engine/e.h "#pragma once")
expect(upward fail "core/ui/popup.cpp: #  include \"lobby/lobby_ui_manager.h\"")

plant(sideways
  battle/b.cpp "#include \"skills/s.h\""
  skills/s.h "#pragma once")
expect(sideways fail "battle/b.cpp: #include \"skills/s.h\"")

plant(app
  devtools/d.cpp "#include \"app/composition_root.h\"")
expect(app fail "devtools/d.cpp: #include \"app/composition_root.h\"")

plant(unplaced
  core/a.h "#pragma once"
  extras/x.h "#include \"core/a.h\"")
expect(unplaced fail "without a place in the order: extras")
